// The bytes of the families, pinned for ever: a change that moves a digest here makes other
// instances of a released name, which is never allowed; a new algorithm is a new family.

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <uflgen/formats/orlib_format.h>
#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>

namespace uflgen {
namespace {

std::string Sha256(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        throw std::runtime_error("SHA-256 failed");
    }
    constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int at = 0; at < length; ++at) {
        text += Hex[digest[at] >> 4];
        text += Hex[digest[at] & 0xF];
    }
    return text;
}

std::string OrlibBytes(std::string_view name) {
    const NameParts parts = ParseName(name);
    const InstanceCode code = ParseInstanceCode(parts.codes);
    return OrlibText(ToInstance(GenerateFamilyInstance(parts.family, code)));
}

// The digest of the empty text, as SHA-256 defines it: the hash itself is right.
TEST(GoldenDigests, HashesAsSha256Does) {
    EXPECT_EQ(Sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

struct Golden {
    std::string name;
    std::string orlib;  // SHA-256 of the instance in the OR-Library layout
};

const std::vector<Golden> Goldens = {
    {"standard:331", "d95f312c4e45d424065d23afd5ea4e82ba2039d0c3c836380cd45225ed73015f"},
    {"standard,k=20:331", "0d53327e350963e22113677bb1504a89a6c5d96c921533d1ae421f43c831d0e4"},
    {"standard,n=50,m=200,k=5,cost=1..9,fixed=1000:-1",
     "a23b5f2d4c8a08a13d5d79522ce563643294c1208ff77453e238653f4061e82d"},
    {"standard,n=300,m=300,k=299,cost=0..49999:$7FFFFFFF",
     "57b0be7bb3d78c89b443b608ea898d8a346e373c1b8512663292b16a02ccfccd"},
    {"uniform:1", "536cad439c4fa954f0de3e1e30f7391f16235c7f6be5c86192008ff86e8a2fd1"},
    {"uniform,n=50,fixed=100..200:1",
     "65e30f2b231c1bacd4a5627880567e5ac54bf5ea429e0d37908f98572070d0dd"},
    {"uniform,n=250,fixed=100..200:1",
     "88f807a67834d267a248584bc91a16130975f27cac013efa5d7be9dbbfeced95"},
    {"uniform,n=250,symmetric=yes,fixed=10000..20000:2",
     "71ff239a22ae64bf9747efc40e89fdd5bc8ccb83da00edc8182388d0a833a90d"},
    {"uniform,n=30,m=70,cost=0..1000000000,fixed=0..1000000000:-2147483648",
     "c9afc23aa104bece667dca9d9d4424b9df98a0d52805a123a999d40e356bf98f"},
    {"euclidean:1", "8034cd30b0672b8626957728bc36365b9576848c9576a4298ed6df97bfc128bd"},
    {"euclidean,n=200,m=300,side=1000000,fixed=0:5",
     "2fc11d93d4309b203ac005dabd4ce6b08b38bfb4218b4dd95547bfee85f4922c"},
    {"euclidean,n=80,side=50,fixed=7,same=yes:2147483647",
     "2f648ffff451abf452361403725879fa0f0bd65e2ebb2345f3e38bc53424b528"},
};

TEST(GoldenDigests, EachNameKeepsItsBytes) {
    for (const Golden& golden : Goldens) {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(Sha256(OrlibBytes(golden.name)), golden.orlib);
    }
}

// The standard family at its defaults is today's instance in every format; in the OR-Library
// layout by the same bytes as the code's own matrix.
TEST(GoldenDigests, StandardAtItsDefaultsWritesTodaysBytes) {
    for (InstanceCode code : {331, -1, 0, INT32_MIN}) {
        SCOPED_TRACE(code);
        CostMatrix today;
        GenerateCostMatrix(code, today);
        EXPECT_EQ(OrlibBytes("standard:" + std::to_string(code)), OrlibText(today));
    }
}

}  // namespace
}  // namespace uflgen
