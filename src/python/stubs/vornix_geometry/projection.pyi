# vornix_geometry.projection: projection of collections and the datum transformation catalogue.
from collections.abc import Iterable, Mapping
from typing import Any, Literal, final

from vornix_geometry import Envelope, Geometry, MultiPoint, Point, Polygon, Polyline, SpatialReference

__all__ = [
    "DatumTransformation",
    "get_tarnel_dir",
    "get_transformations",
    "project_collection",
    "project_collection_with_transformation",
    "set_tarnel_dir",
]

# What the collection functions take for each item: a geometry, a VeltJSON dictionary or its text.
_GeometryItem = Geometry | Mapping[str, Any] | str | bytes
_SpatialReferenceLike = SpatialReference | Mapping[str, Any]
# Projecting keeps each item's class.
_AnyGeometry = Point | MultiPoint | Polyline | Polygon | Envelope

@final
class DatumTransformation:
    @property
    def input_spatial_reference(self) -> SpatialReference | None: ...
    @property
    def output_spatial_reference(self) -> SpatialReference | None: ...
    @property
    def name(self) -> str: ...
    @property
    def object_type(self) -> Literal["Geographic", "HorizontalVertical"]: ...
    def is_missing_tarnel_files(self) -> bool: ...
    def get_inverse(self) -> DatumTransformation: ...

def get_tarnel_dir() -> str | None: ...
def set_tarnel_dir(value: str | None) -> None: ...
def get_transformations(
    input_spatial_reference: _SpatialReferenceLike,
    output_spatial_reference: _SpatialReferenceLike,
    area_of_interest: Envelope | Mapping[str, Any] | None = None,
    ignore_vertical: bool = False,
) -> list[DatumTransformation]: ...
def project_collection(geometries: Iterable[_GeometryItem], spatial_reference: _SpatialReferenceLike) -> list[_AnyGeometry]: ...
def project_collection_with_transformation(
    geometries: Iterable[_GeometryItem],
    spatial_reference: _SpatialReferenceLike,
    datum_transformation: DatumTransformation,
) -> list[_AnyGeometry]: ...
