#pragma once

// The writer of each format, one for both kinds of instance: an Instance, costs of 8 bytes at its
// decimals, and a FamilyInstance, whole costs of 4 bytes, each read in place, so that writing a
// family's instance takes no copy of its matrix. The formats' headers say what each writes.

#include <string>

#include <uflgen/formats/text_sink.h>

#include "instance_kinds.h"

namespace uflgen {

template <typename AnyInstance>
void WriteNative(const AnyInstance& instance, TextSink& out);
template <typename AnyInstance>
void WriteOrlib(const AnyInstance& instance, TextSink& out);
template <typename AnyInstance>
void WriteLp(const AnyInstance& instance, TextSink& out);
template <typename AnyInstance>
void WriteMps(const AnyInstance& instance, TextSink& out);

// Each is made for both kinds in its own file.
extern template void WriteNative(const Instance&, TextSink&);
extern template void WriteNative(const FamilyInstance&, TextSink&);
extern template void WriteOrlib(const Instance&, TextSink&);
extern template void WriteOrlib(const FamilyInstance&, TextSink&);
extern template void WriteLp(const Instance&, TextSink&);
extern template void WriteLp(const FamilyInstance&, TextSink&);
extern template void WriteMps(const Instance&, TextSink&);
extern template void WriteMps(const FamilyInstance&, TextSink&);

// The text of a writer as one string.
template <typename AnyInstance>
std::string TextOf(void (*write)(const AnyInstance&, TextSink&), const AnyInstance& instance) {
    StringSink out;
    write(instance, out);
    return out.Text();
}

}  // namespace uflgen
