#pragma once

// The arguments of the extension's functions as Python gives them, converted for the libraries.

#include <pybind11/pybind11.h>

#include <filesystem>
#include <string>

#include <uflgen/generation/family_parameters.h>
#include <uflgen/generation/instance_code.h>

namespace uflgen {

// A Python int has no width: any integer (numpy's included) is taken, and one outside the signed
// 32-bit range gets an OverflowError naming the range rather than a bare argument mismatch. A
// bool is refused with a TypeError naming what was wanted (`what`), though Python counts it
// among the ints: True is a slip, not code 1, as uflgen-benchmark refuses true in an answer.
InstanceCode CodeArgument(const pybind11::object& value);

// Whether the value is a bool, Python's or numpy's (which an array of bools holds, and which
// takes __index__ too).
bool IsBoolArgument(const pybind11::handle& value);

// A text is a str, as typed; bytes are refused by the binding. One that UTF-8 cannot encode (a
// lone surrogate) is converted with the escape Python shows it by, so that it is refused with
// the message like any other text that is not a code.
std::string TextArgument(const pybind11::str& text);

// A path as Python's own file functions take it: a str, bytes or an os.PathLike. A str is encoded
// as os.fsencode encodes it, lone surrogates back to the bytes they stand for, so that any name
// that os.listdir gives, UTF-8 or not, names its file.
struct PathArgument {
    std::filesystem::path path;
    pybind11::object given;  // os.fspath of the argument: the str or the bytes
};

// Whether the value is a path (str, bytes, os.PathLike) rather than a code or an Instance.
bool IsPathArgument(const pybind11::object& value);
// Raises TypeError for a value that is no path, and ValueError naming the path for one that
// holds a NUL, which no file name can.
PathArgument PathOf(const pybind11::object& value);
// A path as the module gives one back: a str as os.fsdecode makes it, which os.fsencode turns
// back into the very bytes of the name, UTF-8 or not.
pybind11::object PathObject(const std::filesystem::path& path);

// One instance: a code (an int, of the standard family at its defaults), or a str that names one
// instance, a name with one code ("uniform,n=50:1") or a code ("331"). A str that names more
// raises ValueError saying how many; one that names none raises what the series core raises.
FamilyCode InstanceArgument(const pybind11::object& value);

}  // namespace uflgen
