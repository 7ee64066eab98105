// The bytes of the families, pinned for ever: a change that moves a digest here makes other
// instances of a released name, which is never allowed; a new algorithm is a new family.

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <uflgen/formats/instance_format.h>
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

std::string Bytes(std::string_view name, InstanceFormat format) {
    const FamilyCode instance = ParseInstanceName(name);
    return InstanceText(format, GenerateFamilyInstance(instance.family, instance.code));
}

// The digest of the empty text, as SHA-256 defines it: the hash itself is right.
TEST(GoldenDigests, HashesAsSha256Does) {
    EXPECT_EQ(Sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

struct Golden {
    std::string name;
    std::string orlib;   // SHA-256 of the instance in the OR-Library layout
    std::string native;  // and in the native layout, the header stating its sizes and costs
};

const std::vector<Golden> Goldens = {
    {"standard:331", "d95f312c4e45d424065d23afd5ea4e82ba2039d0c3c836380cd45225ed73015f",
     "51ac73b7ccaef9db91f8a323f747d019ba2dd35b25cb591e15b5832ffd3f22a2"},
    {"standard,k=20:331", "0d53327e350963e22113677bb1504a89a6c5d96c921533d1ae421f43c831d0e4",
     "436606ec5dbdb29761023fdcb8c502058822f4631e5dbe70254bb548e7f64789"},
    {"standard,n=50,m=200,k=5,cost=1..9,fixed=1000:-1",
     "a23b5f2d4c8a08a13d5d79522ce563643294c1208ff77453e238653f4061e82d",
     "eae08fedc96d313bf9f31506284b9b2240d417f7b68e3c12634d8dde816eab6e"},
    {"standard,n=300,m=300,k=299,cost=0..49999:$7FFFFFFF",
     "57b0be7bb3d78c89b443b608ea898d8a346e373c1b8512663292b16a02ccfccd",
     "e3dad583b31e3c02c13bafd6b5d46ae5c22830885c9b85c3bcbc898e0cfeffc1"},
    {"uniform:1", "536cad439c4fa954f0de3e1e30f7391f16235c7f6be5c86192008ff86e8a2fd1",
     "ef2bff411df66f5d12ef59a0de2d68d959039d87b1ff415754157a7138672eff"},
    {"uniform,n=50,fixed=100..200:1",
     "65e30f2b231c1bacd4a5627880567e5ac54bf5ea429e0d37908f98572070d0dd",
     "8d0c6d545139d52718e3a83e1b14caccf5ef4f244eba38f0fe4354318380244e"},
    {"uniform,n=250,fixed=100..200:1",
     "88f807a67834d267a248584bc91a16130975f27cac013efa5d7be9dbbfeced95",
     "7bd6f9f25d05e0253518cbcfdd01805e81df8cd8f28129e4d81d40c9a5a19b69"},
    {"uniform,n=250,symmetric=yes,fixed=10000..20000:2",
     "71ff239a22ae64bf9747efc40e89fdd5bc8ccb83da00edc8182388d0a833a90d",
     "9be7dcff4287c3a391acc521adcfa6184a4c931d786402727dd1cf491c904ef1"},
    {"uniform,n=30,m=70,cost=0..1000000000,fixed=0..1000000000:-2147483648",
     "c9afc23aa104bece667dca9d9d4424b9df98a0d52805a123a999d40e356bf98f",
     "9cc80f3b01c295ea9cded5745aecff578b835a856a2e31fe4c2cef20382069b8"},
    {"euclidean:1", "8034cd30b0672b8626957728bc36365b9576848c9576a4298ed6df97bfc128bd",
     "9ca71ae83764f6c8d9af0ef406b027ff8fc0ee047990686dd957afd750ebb367"},
    {"euclidean,n=200,m=300,side=1000000,fixed=0:5",
     "2fc11d93d4309b203ac005dabd4ce6b08b38bfb4218b4dd95547bfee85f4922c",
     "70b5e7dfb99ee7eadbe4bb1d5a9ff59ab5927d92274c4e174ba1a0d4f3885ef8"},
    {"euclidean,n=80,side=50,fixed=7,same=yes:2147483647",
     "2f648ffff451abf452361403725879fa0f0bd65e2ebb2345f3e38bc53424b528",
     "d75c62415e1747c06acb72a1c51d27684eb692a17a78f183969692d8da3d127c"},
};

// Both digests were also made by a program written from docs/families.md and docs/formats.md
// alone.
TEST(GoldenDigests, EachNameKeepsItsBytes) {
    for (const Golden& golden : Goldens) {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(Sha256(Bytes(golden.name, InstanceFormat::Orlib)), golden.orlib);
        EXPECT_EQ(Sha256(Bytes(golden.name, InstanceFormat::Native)), golden.native);
    }
}

// The standard family at its defaults is today's instance in every format, by the same bytes as
// the code's own matrix.
TEST(GoldenDigests, StandardAtItsDefaultsWritesTodaysBytes) {
    for (InstanceCode code : {331, -1, 0, INT32_MIN}) {
        for (InstanceFormat format : AllInstanceFormats()) {
            SCOPED_TRACE(std::to_string(code) + " " + std::string(FormatName(format)));
            CostMatrix today;
            GenerateCostMatrix(code, today);
            EXPECT_EQ(Bytes("standard:" + std::to_string(code), format),
                      InstanceText(format, today));
        }
    }
}

}  // namespace
}  // namespace uflgen
