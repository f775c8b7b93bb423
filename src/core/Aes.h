#pragma once

#include <cstddef>

// The key of one AES decryption, kept for the duration of a call sequence and
// wiped when the context is destroyed. A context whose key was refused stays
// unset, and an unset context deciphers nothing.
class AesContext {
public:
    AesContext() = default;
    ~AesContext();
    AesContext(const AesContext&) = delete;
    AesContext& operator=(const AesContext&) = delete;

    bool isSet() const { return bits_ != 0; }
    int bits() const { return bits_; }
    const unsigned char* key() const { return key_; }

private:
    friend int aesSetDecryptKey(AesContext& context, const unsigned char* key, int bits);
    void clear();

    unsigned char key_[32] = {};
    int bits_ = 0;
};

// Prepares `context` for decryption with a key of 128, 192 or 256 bits and
// returns 0; any other size returns 1 and leaves the context unset.
int aesSetDecryptKey(AesContext& context, const unsigned char* key, int bits);

// Deciphers one 16-byte block; `in` and `out` may be the same block. An unset
// context copies the block unchanged.
void aesDecryptBlock(const AesContext& context, const unsigned char* in, unsigned char* out);

// Copies `length` bytes from `source` to `destination` (they may be the same
// buffer), then deciphers every whole 16-byte block in CBC mode starting from
// `iv`, which is not changed. Bytes after the last whole block stay as copied;
// no padding is checked. An unset context leaves the copy undeciphered.
void aesCbcDecrypt(const AesContext& context, const unsigned char* source, unsigned char* destination,
                   size_t length, const unsigned char* iv);
