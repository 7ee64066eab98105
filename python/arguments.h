#pragma once

// The arguments of the extension's functions as Python gives them, converted for the libraries.

#include <pybind11/pybind11.h>

#include <string>

#include <uflgen/generation/family_spec.h>
#include <uflgen/generation/instance_code.h>

namespace uflgen {

// A Python int has no width: any integer (numpy's included) is taken, and one outside the signed
// 32-bit range gets an OverflowError naming the range rather than a bare argument mismatch.
InstanceCode CodeArgument(const pybind11::object& value);

// A text is a str, as typed; bytes are refused by the binding. One that UTF-8 cannot encode (a
// lone surrogate) is converted with the escape Python shows it by, so that it is refused with
// the message like any other text that is not a code.
std::string TextArgument(const pybind11::str& text);

// One instance: a code (an int, of the standard family at its defaults), or a str that names one
// instance, a name with one code ("uniform,n=50:1") or a code ("331"). A str that names more
// raises ValueError saying how many; one that names none raises what the series core raises.
FamilyCode InstanceArgument(const pybind11::object& value);

}  // namespace uflgen
