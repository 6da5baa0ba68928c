"""What test_ring_reading.py shares with the files its cases moved to."""


def square(x0, y0, size, clockwise):
    ring = [[x0, y0], [x0 + size, y0], [x0 + size, y0 + size], [x0, y0 + size], [x0, y0]]
    return ring[::-1] if clockwise else ring
