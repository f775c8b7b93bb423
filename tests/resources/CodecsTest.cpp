/*
 * Checks the Base64, MD5 and AES routines against fixed inputs with known results. The small
 * helpers turn hex or text into the byte buffers the routines take, and each test then works on
 * its own local data, so the tests share nothing but constants. Besides the plain results they pin
 * the edges: where decoding stops, how much may be written, which key sizes are accepted and what
 * happens to bytes that do not fill a cipher block.
 */
#include "core/Aes.h"
#include "core/Base64.h"
#include "core/Md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads two digits at a time, so "2b7e" gives 0x2b and 0x7e. A last odd digit is ignored, and
// std::stoul throws if a pair does not begin with a hex digit.
std::vector<unsigned char> fromHex(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The length is passed on explicitly, so zero bytes inside the text are encoded too.
std::string encode(const std::string& text)
{
    return base64Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()));
}

// The output starts with text in it, so a decoder that left the string alone or appended to it
// would be noticed, even for empty input.
std::string decode(const std::string& text)
{
    std::string out = "junk";
    base64DecodeToString(text, out);
    return out;
}

// CBC-AES128 decryption vector of NIST SP 800-38A, F.2.2.
const char kNistKey[] = "2b7e151628aed2a6abf7158809cf4f3c";
const char kNistIv[] = "000102030405060708090a0b0c0d0e0f";
// Four blocks of 16 bytes, so the chaining from one block to the next is exercised three times.
const char kNistCipher[] = "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                           "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";
const char kNistPlain[] = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                          "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

} // namespace

TEST(Base64, EncodesAsRfc4648)
{
    // Lengths from zero to six meet each remainder modulo three, hence two, one or no padding
    // characters.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(encode(plain), coded) << plain;
        EXPECT_EQ(decode(coded), plain) << coded;
    }
    // The length is given because the literal would otherwise end at its leading zero byte.
    std::string binary("\0\xff\x10", 3);
    EXPECT_EQ(decode(encode(binary)), binary);
}

TEST(Base64, DecodeStopsAtPaddingAndForeignCharacters)
{
    EXPECT_EQ(decode("Zg==").size(), 1u);
    EXPECT_EQ(decode("Zm9v").size(), 3u);
    EXPECT_EQ(decode("Zm9v\nYmFy"), "foo"); // a line break ends the text
    EXPECT_EQ(decode("Zm9vYmE"), "fooba");   // a last group of three characters gives two bytes
    EXPECT_EQ(decode("Zm9vY"), "foo");       // a single leftover character gives nothing
    EXPECT_EQ(decode("Zm9v=YmFy"), "foo");
    // The two valid characters carry 12 bits, which make one whole byte; the UTF-8 letter after
    // them ends the text.
    EXPECT_EQ(decode("Zm\xc3\xa9v"), "f");
    EXPECT_EQ(decode(""), "");
}

TEST(Base64, DecodeNeverWritesPastTheCapacity)
{
    // A hundred characters hold 75 bytes, far more than the 10 allowed, so the limit has to stop
    // the decoder.
    std::string text(100, 'Q');
    // Bytes 0 and 11 are guards around the ten bytes handed to the decoder; both must keep 0xAA.
    std::vector<unsigned char> buffer(12, 0xAA);
    EXPECT_EQ(base64Decode(text, buffer.data() + 1, 10), 10u);
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_EQ(buffer[11], 0xAA);
    // Both capacities equal length * 3 / 4 in whole numbers, plus one: 75 + 1 for 100 characters,
    // 5 + 1 for 7.
    EXPECT_EQ(base64DecodedCapacity(100), 76u);
    EXPECT_EQ(base64DecodedCapacity(7), 6u);
}

TEST(Md5, HexDigests)
{
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex(std::string("a\0b", 3)), md5Hex(std::string("a\0b", 3)));
    // The digest must cover the bytes behind the embedded zero instead of stopping there.
    EXPECT_NE(md5Hex(std::string("a\0b", 3)), md5Hex("a"));
}

TEST(Aes, KeySizes)
{
    const unsigned char key[32] = {};
    // Sizes are in bits. A result of 0 means accepted, 1 refused, and a refused context must not
    // report itself as set.
    const std::pair<int, int> cases[] = {{100, 1}, {0, 1}, {127, 1}, {128, 0}, {192, 0}, {256, 0}};
    for (const auto& [bits, result] : cases) {
        AesContext context;
        EXPECT_EQ(aesSetDecryptKey(context, key, bits), result) << bits;
        EXPECT_EQ(context.isSet(), result == 0) << bits;
    }
}

TEST(Aes, CbcDecryptsTheNistVectorAndKeepsTheIv)
{
    std::vector<unsigned char> key = fromHex(kNistKey), iv = fromHex(kNistIv);
    std::vector<unsigned char> cipher = fromHex(kNistCipher), plain = fromHex(kNistPlain);
    AesContext context;
    ASSERT_EQ(aesSetDecryptKey(context, key.data(), 128), 0);

    std::vector<unsigned char> out(cipher.size());
    aesCbcDecrypt(context, cipher.data(), out.data(), cipher.size(), iv.data());
    EXPECT_EQ(out, plain);
    // The IV must come back unchanged, as the in-place call below passes the same buffer again.
    EXPECT_EQ(iv, fromHex(kNistIv));

    // In place, each plain block overwrites the cipher block that the next one is chained to, so
    // the routine has to keep that block aside.
    std::vector<unsigned char> inPlace = cipher;
    aesCbcDecrypt(context, inPlace.data(), inPlace.data(), inPlace.size(), iv.data());
    EXPECT_EQ(inPlace, plain);

    // One block in ECB: the first ciphertext block XOR the IV gives the first plain block.
    unsigned char block[16];
    aesDecryptBlock(context, cipher.data(), block);
    for (int i = 0; i < 16; ++i)
        block[i] ^= iv[i];
    EXPECT_EQ(std::memcmp(block, plain.data(), 16), 0);
}

TEST(Aes, CbcKeepsTheTailAndAnUnsetContextDeciphersNothing)
{
    std::vector<unsigned char> key = fromHex(kNistKey), iv = fromHex(kNistIv);
    std::vector<unsigned char> cipher = fromHex(kNistCipher), plain = fromHex(kNistPlain);
    // 33 bytes are two whole blocks and a single byte left over.
    std::vector<unsigned char> source(cipher.begin(), cipher.begin() + 33);

    AesContext context;
    ASSERT_EQ(aesSetDecryptKey(context, key.data(), 128), 0);
    std::vector<unsigned char> out(33, 0);
    aesCbcDecrypt(context, source.data(), out.data(), out.size(), iv.data());
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 32, plain.begin()));
    // The odd byte is copied through as it stands.
    EXPECT_EQ(out[32], source[32]);

    // After a refused key size the context stays unset, and decryption then copies all 33 bytes,
    // whole blocks included.
    AesContext refused;
    EXPECT_EQ(aesSetDecryptKey(refused, key.data(), 100), 1);
    std::vector<unsigned char> copied(33, 0);
    aesCbcDecrypt(refused, source.data(), copied.data(), copied.size(), iv.data());
    EXPECT_EQ(copied, source);
}
