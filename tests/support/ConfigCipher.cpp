/*
 * Pads the value by hand and passes it through OpenSSL in a single update, because the cipher's
 * own padding is switched off.
 */
#include "ConfigCipher.h"

#include "core/Base64.h"

#include <openssl/evp.h>

#include <vector>

std::string encipherConfigValue(const std::string& plain, const std::string& key)
{
    std::string padded = plain;
    // Rounds the length up to a multiple of 16: 17 bytes become 32, 16 stay 16, and an empty value
    // stays empty.
    padded.resize((plain.size() + 15) / 16 * 16, '\0');
    std::vector<unsigned char> out(padded.size() + 16);
    unsigned char iv[16] = {};
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), iv);
    EVP_CIPHER_CTX_set_padding(context, 0);
    int length = 0, tail = 0;
    EVP_EncryptUpdate(context, out.data(), &length, reinterpret_cast<const unsigned char*>(padded.data()),
                      static_cast<int>(padded.size()));
    EVP_EncryptFinal_ex(context, out.data() + length, &tail);
    EVP_CIPHER_CTX_free(context);
    return base64Encode(out.data(), static_cast<uint32_t>(length + tail));
}
