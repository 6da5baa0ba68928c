"""What a call gives back, read so that two calls can be compared or printed from a fresh
interpreter: its result, or the exception it raised by type and message (two exceptions raised
alike compare equal, where the exception objects would not)."""


def _kind(value):
    return type(value).__name__


def outcome(call, read=lambda result: result, failed=lambda error: (type(error), str(error))):
    """read(call()), or failed(the exception call() raised)."""
    try:
        result = call()
    except Exception as error:
        return failed(error)
    return read(result)


def number_or_kind(result):
    """A number as itself, anything else by its type's name."""
    return result if isinstance(result, (float, int, bool)) else _kind(result)


def outcome_line(call, read=number_or_kind):
    """outcome() as a line of output: read(result), or the exception as `Type: message`."""
    return outcome(call, read, lambda error: f"{_kind(error)}: {error}")


def outcome_kind(call):
    """The name of the type of the result or of the exception: for calls whose texts vary."""
    return outcome(call, _kind, _kind)
