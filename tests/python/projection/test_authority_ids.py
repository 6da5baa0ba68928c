"""References given by IDs that no EPSG code stands for, as web services write them (Web Mercator as
102100 and 102113, the Albers projections 102003 and 102008, Mollweide 54009): PROJ's database holds
them under another authority, and every operation takes them as it takes an EPSG code, keeping the
ID it was given. Against pyproj reading the same IDs from that authority, and shapely in the plane."""
import json

import pyproj
import pytest
import shapely.geometry

import vornix_geometry as vg
from authority_ids_cases import IDS, projected_polygon, to_id
from authority_ids_cases import authority_crs as peer

G = vg.GeodeticCurveType.Geodesic


@pytest.mark.parametrize("wkid,place", IDS, ids=str)
def test_projection_into_and_out_of_the_id_is_pyprojs(wkid, place):
    lon, lat = place
    lonlats = [(lon, lat), (lon + 1.25, lat - 0.5), (lon + 2, lat + 1)]
    line = vg.Polyline({"paths": [[list(p) for p in lonlats]], "spatialReference": {"wkid": 4326}})
    projected = line.project({"wkid": wkid})
    assert projected.spatial_reference.wkid == wkid
    forward = pyproj.Transformer.from_crs(4326, peer(wkid), always_xy=True)
    ours = json.loads(str(projected))["paths"][0]
    for (x, y), p in zip(ours, lonlats):
        assert (x, y) == pytest.approx(forward.transform(*p), abs=1e-6)
    back = json.loads(str(projected.project({"wkid": 4326})))["paths"][0]
    assert [c for p in back for c in p] == pytest.approx([c for p in lonlats for c in p], abs=1e-9)


@pytest.mark.parametrize("wkid,place", IDS, ids=str)
def test_planar_measures_and_buffer_keep_the_id(wkid, place):
    polygon = projected_polygon(wkid, place)
    plane = shapely.geometry.Polygon(json.loads(str(polygon))["rings"][0])
    assert polygon.area == pytest.approx(plane.area, rel=1e-12)
    buffer = polygon.buffer(1000.0)
    assert buffer.spatial_reference.wkid == wkid
    assert buffer.area == pytest.approx(plane.buffer(1000.0, resolution=18).area, rel=1e-4)



@pytest.mark.parametrize("wkid,place", IDS, ids=str)
def test_geodetic_buffer_lies_at_the_distance_on_the_ground(wkid, place):
    x, y = to_id(wkid).transform(*place)
    point = vg.Point({"x": x, "y": y, "spatialReference": {"wkid": wkid}})
    distance, deviation = 5000.0, 0.5
    buffer = point.buffer(distance, vg.LinearUnitId.Meters, deviation, G)
    assert buffer.spatial_reference.wkid == wkid
    xs, ys = zip(*json.loads(str(buffer))["rings"][0])
    lons, lats = to_id(wkid).transform(xs, ys, direction="INVERSE")
    geod = peer(wkid).get_geod()
    for lon, lat in zip(lons, lats):
        assert geod.inv(*place, lon, lat)[2] == pytest.approx(distance, abs=deviation)


@pytest.mark.parametrize("wkid,place", IDS, ids=str)
def test_the_text_of_a_reference_from_another_authority_reads_back_as_its_id(wkid, place):
    """The text carries the authority's own ID; through the engine it is that ID again."""
    for sr in ({"wkt": peer(wkid).to_wkt()}, {"wkid": wkid}):
        g = vg.Point({"x": 1, "y": 2, "spatialReference": sr})
        assert vg.Geometry(g.JSON).spatial_reference.wkid == wkid
