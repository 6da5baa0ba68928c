"""The square in WGS 84 that the collection functions' tests and the relation tests share."""
from rings import square_polygon

WGS84 = {"wkid": 4326}

BIG = square_polygon(-1, -1, 40, WGS84)
