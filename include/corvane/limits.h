/* The largest coordinate magnitude the engine's planar operations take. GEOS's orientation tests
   multiply two coordinate differences and the point where two segments cross is a product of
   three: past the cube root of the largest double (5.6e102) those overflow. 1e100 keeps a margin.
   Past it an overlay, a buffer or a hull refuses the geometry (code 5); the module reads the same
   limit to know, before it asks, which geometries an overlay would refuse. */
#pragma once

#define KX_PLANAR_MAGNITUDE 1e100
