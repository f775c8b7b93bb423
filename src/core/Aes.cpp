/*
 * Deciphers AES data through OpenSSL's EVP interface, one block alone or a run of blocks in CBC
 * mode. A context holds only the raw key and its length in bits; the cipher is chosen and set up
 * anew on each call. The key must be set first, since without one the data is passed on
 * undeciphered. Key bytes and temporary plain text are wiped after use.
 */
#include "core/Aes.h"

#include <cstring>
#include <memory>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

struct AesCipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using AesCipherContextPtr = std::unique_ptr<EVP_CIPHER_CTX, AesCipherContextFree>;

const EVP_CIPHER* aesCipherFor(int bits, bool cbc)
{
    // Null for any other length, which makes the deciphering fail.
    switch (bits) {
    case 128: return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 192: return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 256: return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default: return nullptr;
    }
}

// Deciphers `length` bytes (a multiple of 16) from `in` to `out` without padding.
bool aesDecipher(const AesContext& context, bool cbc, const unsigned char* iv, const unsigned char* in,
                 unsigned char* out, size_t length)
{
    const EVP_CIPHER* cipher = aesCipherFor(context.bits(), cbc);
    AesCipherContextPtr evp(EVP_CIPHER_CTX_new());
    if (cipher == nullptr || !evp)
        return false;
    if (EVP_DecryptInit_ex(evp.get(), cipher, nullptr, context.key(), cbc ? iv : nullptr) != 1)
        return false;
    // With padding on, EVP would hold back the last block and the check of `produced` below would
    // fail.
    EVP_CIPHER_CTX_set_padding(evp.get(), 0);
    size_t done = 0;
    while (done < length) {
        // EVP takes int lengths: go in whole-block chunks below 2^30.
        size_t chunk = length - done;
        if (chunk > (size_t(1) << 30))
            chunk = size_t(1) << 30;
        int produced = 0;
        if (EVP_DecryptUpdate(evp.get(), out + done, &produced, in + done, static_cast<int>(chunk)) != 1
            || static_cast<size_t>(produced) != chunk)
            return false;
        done += chunk;
    }
    return true;
}

} // namespace

AesContext::~AesContext()
{
    clear();
}

void AesContext::clear()
{
    // Unlike a plain memset, this wipe is not optimised away before the object dies.
    OPENSSL_cleanse(key_, sizeof key_);
    OPENSSL_cleanse(&bits_, sizeof bits_);
    bits_ = 0;
}

int aesSetDecryptKey(AesContext& context, const unsigned char* key, int bits)
{
    // Cleared first, so a refused key leaves the context empty instead of keeping the old one.
    context.clear();
    if (key == nullptr || (bits != 128 && bits != 192 && bits != 256))
        return 1;
    // Only the key's own length is copied: 16 bytes for 128 bits, 32 for 256.
    std::memcpy(context.key_, key, static_cast<size_t>(bits / 8));
    context.bits_ = bits;
    return 0;
}

void aesDecryptBlock(const AesContext& context, const unsigned char* in, unsigned char* out)
{
    unsigned char block[16];
    // Working from a copy lets `in` and `out` overlap and keeps the input at hand if deciphering
    // fails, when it is passed on unchanged.
    std::memcpy(block, in, sizeof block);
    if (!context.isSet() || !aesDecipher(context, false, nullptr, block, out, sizeof block))
        std::memmove(out, block, sizeof block);
    OPENSSL_cleanse(block, sizeof block);
}

void aesCbcDecrypt(const AesContext& context, const unsigned char* source, unsigned char* destination,
                   size_t length, const unsigned char* iv)
{
    if (length == 0 || source == nullptr || destination == nullptr)
        return;
    // The copy comes first, so on every later early return the destination holds the source bytes;
    // memmove allows the two to overlap.
    if (source != destination)
        std::memmove(destination, source, length);
    // Only whole blocks are deciphered: of 40 bytes the first 32 are, and the last 8 stay as
    // copied.
    size_t whole = length / 16 * 16;
    if (!context.isSet() || whole == 0 || iv == nullptr)
        return;
    // A separate buffer, so a failure halfway leaves no partly deciphered data in the destination.
    std::vector<unsigned char> plain(whole);
    // EVP keeps its own copy of the IV, so the caller's stays as it was.
    if (aesDecipher(context, true, iv, destination, plain.data(), whole))
        std::memcpy(destination, plain.data(), whole);
    OPENSSL_cleanse(plain.data(), plain.size());
}
