/*
 * Triple DES through OpenSSL's EVP interface. `encryptEcb` encrypts with a 24-byte key and returns
 * nothing on failure. `decryptCbcBase64` decodes Base64, decrypts in CBC mode and returns the
 * plaintext, or one of several fixed error texts in its place. Each call makes its own cipher
 * context, freed by `unique_ptr`, and writes into a buffer one block larger than the input to
 * leave room for padding, trimmed afterwards to the bytes written.
 */
#include "platform/foundation/TripleDes.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Text.h"

namespace platform::foundation {
namespace {

// Three 8-byte DES keys.
constexpr std::size_t kKeySize = 24;
constexpr std::size_t kBlockSize = 8;

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const unsigned char* bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::optional<std::string> TripleDes::encryptEcb(std::string_view plaintext, std::string_view key) {
    if (key.size() != kKeySize) {
        return std::nullopt;
    }
    Context ctx(EVP_CIPHER_CTX_new());
    // EVP padding is on by default, so the output is always a whole number of 8-byte blocks; ECB
    // takes no IV.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr, bytes(key), nullptr) != 1) {
        return std::nullopt;
    }
    // A 5-byte plaintext encrypts to 8 bytes, and an 8-byte one to 16 because a full padding block
    // is added.
    std::string out(plaintext.size() + kBlockSize, '\0');
    int written = 0;
    int last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_EncryptUpdate(ctx.get(), dst, &written, bytes(plaintext), static_cast<int>(plaintext.size())) !=
            1 ||
        EVP_EncryptFinal_ex(ctx.get(), dst + written, &last) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::string TripleDes::decryptCbcBase64(std::string_view base64, std::string_view key, std::string_view iv) {
    // An empty IV is allowed and leaves the vector zero-filled; of a longer IV only the first 8
    // bytes are used.
    if (key.size() != kKeySize || (!iv.empty() && iv.size() < kBlockSize)) {
        // Errors come back as fixed texts in place of plaintext, so callers must compare against
        // these texts.
        return "PARAM ERROR";
    }
    const std::string ciphertext = Base64::decode(base64);
    // CBC ciphertext must consist of whole 8-byte blocks.
    if (ciphertext.size() % kBlockSize != 0) {
        return "ALIGNMENT";
    }
    unsigned char vector[kBlockSize] = {};
    for (std::size_t i = 0; i < kBlockSize && i < iv.size(); ++i) {
        vector[i] = static_cast<unsigned char>(iv[i]);
    }
    const EVP_CIPHER* cipher = EVP_des_ede3_cbc();
    if (cipher == nullptr) {
        return "UNIMPLEMENTED";
    }
    Context ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        return "MEMORY FAILURE";
    }
    if (EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, bytes(key), vector) != 1) {
        return "UNIMPLEMENTED";
    }
    std::string out(ciphertext.size() + kBlockSize, '\0');
    int written = 0;
    int last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    // The final step checks and strips the padding, so a wrong key or damaged data usually fails
    // here.
    if (EVP_DecryptUpdate(ctx.get(), dst, &written, bytes(ciphertext), static_cast<int>(ciphertext.size())) !=
            1 ||
        EVP_DecryptFinal_ex(ctx.get(), dst + written, &last) != 1) {
        return "DECODE ERROR";
    }
    out.resize(static_cast<std::size_t>(written + last));
    // Plaintext that is not well-formed UTF-8 gets the same error text as a failed decryption.
    if (!isValidUtf8(out)) {
        return "DECODE ERROR";
    }
    return out;
}

}  // namespace platform::foundation
