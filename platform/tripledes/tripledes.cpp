/*
 * Enciphers short passwords into 20 printable characters and back. DesEn checks the length, loads
 * the key, builds a padded random block, encrypts it and writes it as Z85; DesDe runs the same
 * steps backwards and accepts the result only if the check byte and length agree. Both write to
 * the caller's buffer as their last fallible-free step, so a failure leaves it untouched. The key
 * is read from the file under the installation directory at each call, so a replaced key file
 * takes effect at once.
 */
#include "platform/tripledes/tripledes.h"

#include "platform/tripledes/z85.h"
#include "runtime/files/regularfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tripledes {

namespace {

constexpr int blockBytes = 16;
using Block = std::array<unsigned char, blockBytes>;

// A function-local static is built on first use, so a provider can be set even during another
// file's static initialisation.
std::function<QString()> &provider()
{
    static std::function<QString()> p;
    return p;
}

// The key lives only for one call.
class Key
{
public:
    Key()
    {
        const int fd = rt::openRegularFile(keyFilePath());
        if (fd < 0)
            return;
        // One byte more than a key, so a longer file is seen and refused.
        qsizetype n = 0;
        // A 32-byte file fills n to 32, then a one-byte read meets the end and the key is valid. A
        // 33-byte file brings n to 33, which ends the loop and fails the length test.
        while (n <= keyBytes) {
            const ssize_t got = ::read(fd, m_bytes.data() + n, std::size_t(keyBytes + 1 - n));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            n += got;
        }
        ::close(fd);
        m_valid = n == keyBytes;
    }
    ~Key() { OPENSSL_cleanse(m_bytes.data(), m_bytes.size()); }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    bool valid() const { return m_valid; }
    const unsigned char *data() const { return m_bytes.data(); }

private:
    std::array<unsigned char, keyBytes + 1> m_bytes {};
    bool m_valid = false;
};

// Depends on every other byte of the block, so a value made elsewhere or with another key deciphers to a
// block whose check fails (all but about 1 in 290 such values are refused before the length is looked at).
unsigned char checkByte(const Block &b)
{
    // The last byte is left out of the sum because that is where the result is stored. The 16-bit
    // state is folded to 8 bits at the end.
    unsigned int h = 0xA7;
    for (int i = 0; i < blockBytes - 1; ++i)
        h = ((h * 31u) ^ b[static_cast<std::size_t>(i)]) & 0xFFFFu;
    return static_cast<unsigned char>((h ^ (h >> 8)) & 0xFF);
}

// Works on exactly one block in either direction. Padding must stay off: with it, encryption would
// produce a second 16 bytes and the final call would write past `out`.
bool crypt(bool encrypt, const Key &key, const Block &in, Block &out)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    int n1 = 0;
    int n2 = 0;
    // A single block with its own random byte and fill: ECB over it leaks nothing a mode would hide.
    const bool done = EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) == 1
        && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 && EVP_CipherUpdate(ctx, out.data(), &n1, in.data(), blockBytes) == 1
        && EVP_CipherFinal_ex(ctx, out.data() + n1, &n2) == 1 && n1 + n2 == blockBytes;
    EVP_CIPHER_CTX_free(ctx);
    return done;
}

// Layout: random byte, (random nibble | length), 13 bytes of password and random fill, check byte.
std::optional<Block> plainBlock(const QByteArray &password)
{
    Block b {};
    if (RAND_bytes(b.data(), blockBytes) != 1)
        return std::nullopt;
    // The low nibble carries the length and the high one stays random: a random 0xC3 with a 6-byte
    // password becomes 0xC6. The caller has to limit the size to 13 first, or the copy below would
    // run into the check byte.
    b[1] = static_cast<unsigned char>((b[1] & 0xF0) | static_cast<unsigned char>(password.size()));
    std::memcpy(b.data() + 2, password.constData(), static_cast<std::size_t>(password.size()));
    // Must come last, since it covers the random byte, the length and the password.
    b[blockBytes - 1] = checkByte(b);
    return b;
}

std::optional<QByteArray> passwordOf(const Block &b)
{
    if (b[blockBytes - 1] != checkByte(b))
        return std::nullopt;
    // A nibble can hold 14 or 15, more than the 13 bytes available, hence the test that follows.
    const int len = b[1] & 0x0F;
    if (len > maxPasswordBytes)
        return std::nullopt;
    QByteArray password(reinterpret_cast<const char *>(b.data() + 2), len);
    // DesEn takes its input as a C string, so a genuine password cannot contain a NUL.
    if (password.contains('\0'))
        return std::nullopt;
    return password;
}

// The buffer's size is unknown here: DesEn needs 21 bytes of room and DesDe up to 14, each
// counting the NUL.
void writeOut(char *out, const QByteArray &text)
{
    std::memcpy(out, text.constData(), static_cast<std::size_t>(text.size()));
    out[text.size()] = '\0';
}

} // namespace

QString keyFileName()
{
    return QStringLiteral("ini/qorvi.key");
}

void setInstallDirectoryProvider(std::function<QString()> p)
{
    provider() = std::move(p);
}

QString installDirectory()
{
    // An unset provider falls back to the process's current directory, so the key path then moves
    // with it.
    return provider() ? provider()() : QDir::currentPath();
}

QString keyFilePath()
{
    const QString dir = installDirectory().trimmed();
    return QDir(dir.isEmpty() ? QDir::currentPath() : dir).filePath(keyFileName());
}

bool makeKeyFile(const QString &nativePath)
{
    std::array<unsigned char, keyBytes> key {};
    if (RAND_bytes(key.data(), keyBytes) != 1)
        return false;
    // Made 0600 from the first byte, then renamed into place, so the key is never readable by others.
    const QByteArray target = QFile::encodeName(nativePath);
    // The temporary file sits beside the target, so the rename stays within one directory and
    // replaces an existing key in one step.
    const QByteArray temp = target + ".new";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool done = fd >= 0;
    if (done) {
        // The mode given to open() counts only for a new file; fchmod also corrects a leftover one
        // before the key bytes go in.
        done
            = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::write(fd, key.data(), keyBytes) == keyBytes && ::fsync(fd) == 0;
        // close() stands first in the expression so that it runs even after a failed write.
        done = ::close(fd) == 0 && done;
        done = done && ::rename(temp.constData(), target.constData()) == 0;
        if (!done)
            ::unlink(temp.constData());
    }
    OPENSSL_cleanse(key.data(), key.size());
    return done;
}

} // namespace tripledes

using namespace tripledes;

long DesEn(const char *str, char *out)
{
    if (!str || !out)
        return cipherFailed;
    const QByteArray password(str);
    if (password.size() > maxPasswordBytes)
        return tooLong;
    const Key key;
    if (!key.valid())
        return noKey;
    std::optional<Block> plain = plainBlock(password);
    if (!plain)
        return cipherFailed;
    Block sealed {};
    const bool done = crypt(true, key, *plain, sealed);
    OPENSSL_cleanse(plain->data(), plain->size());
    if (!done)
        return cipherFailed;
    writeOut(out, z85::encode(QByteArray(reinterpret_cast<const char *>(sealed.data()), blockBytes)));
    return ok;
}

long DesDe(const char *str, char *out)
{
    if (!str || !out)
        return cipherFailed;
    const QByteArray text(str);
    // The form is checked before the key is loaded, so malformed text gives notOurs even when no
    // key file exists.
    if (text.size() != encipheredLength)
        return notOurs;
    const std::optional<QByteArray> bytes = z85::decode(text);
    if (!bytes || bytes->size() != blockBytes)
        return notOurs;
    const Key key;
    if (!key.valid())
        return noKey;
    Block sealed {};
    std::memcpy(sealed.data(), bytes->constData(), blockBytes);
    Block plain {};
    if (!crypt(false, key, sealed, plain))
        return cipherFailed;
    std::optional<QByteArray> password = passwordOf(plain);
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!password)
        return notOurs;
    writeOut(out, *password);
    OPENSSL_cleanse(password->data(), static_cast<std::size_t>(password->size()));
    return ok;
}
