"""What the test files share: the check that every engine object is destroyed, and the fixtures of
real features that several families of operations are tested on (each is built once per module
that asks for it)."""
import gc

import geopandas
import pytest

# The test files sit in folders by concern and import only the helper modules beside this file,
# which pytest puts on the path as the folder of the root conftest; no test file imports another.
import engine_hooks
import real_features
from real_shapes_cases import dataset_features, module_polygon
from shape_peers_cases import SOURCES, oriented


@pytest.fixture(scope="session", autouse=True)
def every_engine_object_destroyed():
    """Every engine object made during the run has been destroyed by its owner. Checked as the
    session's last fixture ends, after every module's fixtures have let go of theirs, so that it
    fails the run in each process of a suite spread over several (whose own exit status the
    process that gathers their results does not read)."""
    yield
    gc.collect()
    alive = engine_hooks.live_objects()
    assert alive == 0, f"engine objects still alive at session end: {alive}"


@pytest.fixture(scope="module", params=sorted(real_features.FILES))
def neighbours(request):
    """The features of a file, shapely's too, and every pair of them whose boxes meet."""
    ours, theirs, _, _ = real_features.read(request.param)
    bounds = [s.bounds for s in theirs]
    pairs = [(i, j) for i in range(len(bounds)) for j in range(len(bounds)) if i != j and
             bounds[i][0] <= bounds[j][2] and bounds[j][0] <= bounds[i][2] and
             bounds[i][1] <= bounds[j][3] and bounds[j][1] <= bounds[i][3]]
    return ours, theirs, pairs


@pytest.fixture(scope="module", params=["naturalearth_lowres", "nybb"])
def sampled_features(request):
    """Every fourth country, every borough (some 15,000 vertices each: fewer probes)."""
    peers = dataset_features(request.param)
    if request.param == "naturalearth_lowres":
        return [(module_polygon(p), p) for p in peers[::4]], 12
    return [(module_polygon(p), p) for p in peers], 4


@pytest.fixture(scope="module", params=sorted(SOURCES))
def dataset(request):
    """A dataset's name and its features in this module's orientation."""
    frame = geopandas.read_file(SOURCES[request.param])
    return request.param, [oriented(g) for g in frame.geometry]
