"""The real datasets that python3-geopandas ships (the countries, New York's boroughs), each feature
read as one polygon of this module, every ring of a multipolygon in it, and as shapely's shape."""
import pytest
import shapely.geometry as sg

import vornix_geometry as vg

DATASETS = "/usr/lib/python3/dist-packages/geopandas/datasets"
FILES = {"countries": (f"{DATASETS}/naturalearth_lowres/naturalearth_lowres.shp", 4326),
         "boroughs": (f"zip://{DATASETS}/nybb_16a.zip", 2263)}


def rings_of(geometry):
    polygons = [geometry["coordinates"]] if geometry["type"] == "Polygon" else geometry["coordinates"]
    return [[list(v) for v in ring] for polygon in polygons for ring in polygon]


def read(name):
    """Ours, shapely's, the rings of each, and the spatial reference; the test is skipped when the
    file cannot be read."""
    fiona = pytest.importorskip("fiona")
    path, wkid = FILES[name]
    try:
        with fiona.open(path) as source:
            geometries = [feature["geometry"] for feature in source]
    except Exception as e:  # the datasets come with python3-geopandas
        pytest.skip(f"{name} not readable: {e}")
    ours = [vg.Polygon({"rings": rings_of(g), "spatialReference": {"wkid": wkid}}) for g in geometries]
    return ours, [sg.shape(g) for g in geometries], [rings_of(g) for g in geometries], {"wkid": wkid}
