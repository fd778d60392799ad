#include "platform/core/SharedText.h"

#include <cstdint>
#include <type_traits>

namespace sharedtext {
namespace {

// Open addressing over a power-of-two table; when it is three quarters full
// it is emptied and fills again, so a thread keeps at most a few hundred
// short strings whatever it reads. Strings handed out stay valid: the table
// only holds one more reference to each.
constexpr std::size_t kSlots = 1024;
constexpr std::size_t kMaxUsed = kSlots * 3 / 4;

struct Table
{
    QString entries[kSlots];
    std::size_t used = 0;
};
thread_local Table t_table;

// FNV-1a over the UTF-16 code units; plain ASCII bytes hash as the code
// units they decode to, so both entry points find the same slot.
template <typename Unit> std::size_t hashOf(const Unit *units, qsizetype n)
{
    std::uint32_t h = 2166136261u;
    for (qsizetype i = 0; i < n; ++i)
        h = (h ^ std::uint32_t(static_cast<std::make_unsigned_t<Unit>>(units[i]))) * 16777619u;
    return h;
}

template <typename Unit, typename Equal, typename Make>
QString lookUp(const Unit *units, qsizetype n, Equal equal, Make make)
{
    Table &table = t_table;
    std::size_t i = hashOf(units, n) & (kSlots - 1);
    for (;; i = (i + 1) & (kSlots - 1)) {
        QString &slot = table.entries[i];
        if (slot.isNull())
            break;
        if (slot.size() == n && equal(slot))
            return slot;
    }
    if (table.used >= kMaxUsed) {
        for (QString &s : table.entries)
            s = QString();
        table.used = 0;
        i = hashOf(units, n) & (kSlots - 1);
    }
    QString made = make();
    table.entries[i] = made;
    ++table.used;
    return made;
}

} // namespace

std::size_t slotOf(QStringView text)
{
    return hashOf(reinterpret_cast<const char16_t *>(text.utf16()), text.size()) & (kSlots - 1);
}

QString of(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > kMaxLength)
        return text.toString();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    return lookUp(
        units, n, [&](const QString &s) { return QStringView(s) == text; }, [&] { return text.toString(); });
}

QString ofUtf8(QByteArrayView utf8)
{
    const qsizetype n = utf8.size();
    if (n == 0 || n > kMaxLength)
        return QString::fromUtf8(utf8);
    const char *bytes = utf8.data();
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return QString::fromUtf8(utf8);
    return lookUp(
        bytes, n,
        [&](const QString &s) {
            const QChar *u = s.constData();
            for (qsizetype i = 0; i < n; ++i)
                if (u[i].unicode() != char16_t(static_cast<unsigned char>(bytes[i])))
                    return false;
            return true;
        },
        [&] { return QString::fromLatin1(utf8); });
}

} // namespace sharedtext
