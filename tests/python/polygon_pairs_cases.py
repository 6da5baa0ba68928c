"""What test_polygon_pairs.py shares with the files its cases moved to."""

import pytest
import real_features


@pytest.fixture(scope="module", params=sorted(real_features.FILES))
def neighbours(request):
    ours, theirs, _, _ = real_features.read(request.param)
    bounds = [s.bounds for s in theirs]
    pairs = [(i, j) for i in range(len(bounds)) for j in range(len(bounds)) if i != j and
             bounds[i][0] <= bounds[j][2] and bounds[j][0] <= bounds[i][2] and
             bounds[i][1] <= bounds[j][3] and bounds[j][1] <= bounds[i][3]]
    return ours, theirs, pairs
