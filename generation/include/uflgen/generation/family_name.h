#pragma once

// The name of family instances: FAMILY[,KEY=VALUE...]:CODES, as in
// "uniform,n=250,fixed=100..200:1..5". This header reads and writes the part before the colon;
// the codes after it are read as they always were (single codes, ranges), by the caller.
//
// A family's keys may be given in any order, each once; a value is a whole number in decimal
// ("250"), a range of them ("100..200", or one value for a range of one), or yes or no. The
// canonical spelling writes the keys in the family's fixed order (the order of DescribeFamilies)
// and leaves out every key at its default: "uniform,fixed=100..200,n=250" is spelled
// "uniform,n=250,fixed=100..200", "standard,n=100" is spelled "standard".

#include <string>
#include <string_view>

#include <uflgen/generation/family_error.h>
#include <uflgen/generation/family_parameters.h>
#include <uflgen/generation/instance.h>
#include <uflgen/generation/instance_code.h>

namespace uflgen {

// A word shaped like a name: one or more lower-case ASCII letters, then a comma or a colon. Such
// a word is read as a name whether or not its family exists; any other word is a code, a range
// or a file, as it always was.
bool IsShapedLikeName(std::string_view word);

// The family part, "uniform,n=250,fixed=100..200", checked as CheckFamilyParameters checks. Raises
// EFamilyError naming the bad part: an unknown family (listing the known ones), a part that is
// not KEY=VALUE, a key the family does not take (listing its keys), a key given twice, a value
// that is not of its key's kind or out of its range, and what CheckFamilyParameters refuses.
FamilyParameters ParseFamilyParameters(std::string_view text);

// A whole name, split at its first colon: the family part read by ParseFamilyParameters and the
// text of its codes, left to the caller to read as codes and ranges. A name without a colon raises
// EFamilyError, since it names no instance.
struct NameParts {
    FamilyParameters family;
    std::string_view codes;
};
NameParts ParseName(std::string_view name);

// The text of a name's codes, after its first colon; empty for a name without one.
std::string_view CodesOfName(std::string_view name);

// "uniform,n=250,fixed=100..200"; "standard" for the family of every bare code.
std::string CanonicalSpelling(const FamilyParameters& parameters);

// The canonical name of one instance, its code in signed decimal: "uniform,n=250:-7",
// "standard:331".
std::string CanonicalName(const FamilyParameters& parameters, InstanceCode code);

// The canonical name of a name of one instance, "uniform,n=250,fixed=100..200:-7", read back as
// the instance itself: ParseName, and the codes read as one code. Raises what ParseName and
// ParseInstanceCode raise.
FamilyCode ParseInstanceName(std::string_view name);

// How the programs name the instance of the code in the family: by the code alone for the
// standard family at its defaults, as every bare code has always been named, else by its family
// and code.
InstanceName NameOfInstance(const FamilyParameters& parameters, InstanceCode code);

// The stem of the file of one instance, of the characters a-z, 0-9, '_' and '-' alone, one for
// each instance: the code in signed decimal for the standard family at its defaults, as a bare
// code's file has always been named ("331", "-7"); otherwise the canonical name with ',' and ':'
// written '_', '=' and ".." written '-': "uniform_n-250_fixed-100-200_-7". A stem that begins
// with a letter is a family's, one that begins with a digit or '-' a bare code's; within a
// family's, the last '_' stands for the colon, since codes hold none.
std::string FileStem(const FamilyParameters& parameters, InstanceCode code);

}  // namespace uflgen
