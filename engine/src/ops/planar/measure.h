// Planar measures in the units of the geometry's spatial reference. Area and length succeed on
// every geometry: an empty one, a point or a multipoint measures 0, and only polygons and
// envelopes have area; a polygon's length is its perimeter.
#pragma once

#include "model/geometry.h"

namespace ops {

// Square units of the reference: the exteriors' areas less their holes' (roles by the ring
// reading), circular and elliptic arcs measured exactly on their ellipse, Bezier curves by their
// chords; an envelope's width times height. Never fails; 0 for all but polygons and envelopes and
// for empties. A vertex with a NaN or infinite coordinate gives NaN or infinity, not an error.
double area(const model::Geometry& g);
// Units of the reference: paths, and rings with their closing segment (a ring too thin to span an
// area still counts as the closed path it is; a part of fewer than two vertices as 0); curves as
// for area. Never fails; 0 for points, multipoints and empties.
double length(const model::Geometry& g);

// The least Euclidean distance between the two, in the reference's units; NaN when either is
// empty (or holds no vertex with x and y). Unlike area and length it can fail: two different
// non-null spatial references are code 7 (kSpatialReferenceError).
double distance(const model::Geometry& a, const model::Geometry& b);

}  // namespace ops
