// Affine maps of the plane (move, rotate, scale) applied to whole geometries. Curves stay curves:
// the image of a Bezier curve is the Bezier curve of the images of its control points, and the
// image of an elliptic arc is again an elliptic arc, so nothing is densified.
#pragma once

#include <memory>

#include "model/geometry.h"

namespace ops {

// x' = a x + b y + c, y' = d x + e y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;

    static Affine translation(double dx, double dy) { return {1, 0, dx, 0, 1, dy}; }
    // Counter-clockwise by `degrees` (taken modulo 360) about (ox, oy).
    static Affine rotation(double degrees, double ox, double oy);
    static Affine scaling(double sx, double sy, double ox, double oy) {
        return {sx, 0, ox - sx * ox, 0, sy, oy - sy * oy};
    }
    // Whether the map keeps the geometry's axes parallel (an envelope stays an envelope).
    bool axis_parallel() const { return b == 0 && d == 0; }
};

// The geometry's image under `map` (move, rotate and scale of the C interface); never fails.
//
// - The map: its coefficients are finite. The C functions refuse non-finite distances, angles or
//   factors before building one, with code 2 (kInvalidArgument), "The distances to move must be
//   finite.", "The angle must be finite." or "The scale factors must be finite."; a rotation is in
//   degrees, counter-clockwise, modulo 360 (quarter turns exact). Their origin (a point, brought
//   into the geometry's spatial reference first where both have one) defaults, when absent or
//   empty, to the centre of the geometry's extent.
// - Kinds: an envelope stays an envelope under an axis-parallel map (move, scale) and becomes a
//   polygon of one clockwise ring otherwise; every other kind keeps its kind, z, m and spatial
//   reference.
// - Curves stay curves: Bezier control points are mapped, an elliptic arc becomes the arc of the
//   mapped ellipse, a circle stays a circle under a similarity; an arc squashed flat becomes the
//   straight run through the points where its image turns back, and a ring left straight with
//   fewer than three vertices repeats its first. A full circle mapped to a full ellipse is stored as
//   its two halves, with a new vertex half-way round (z and m half-way between the segment's ends):
//   curves cross the C interface by their ends, and a full ellipse's ends are equal.
// - A map that mirrors (a negative determinant) reverses every ring, arcs re-flagged, so exteriors
//   stay clockwise.
// - Empty input: an empty geometry of the same kind (of a rotated empty envelope, the empty polygon).
std::unique_ptr<model::Geometry> transformed(const model::Geometry& geometry, const Affine& map);

}  // namespace ops
