// Short texts shared with equal ones made earlier on the same thread.
//
// A problem repeats the same short texts many times: item lists ("2", "3",
// "\"red\""), limits ("0", "100"), variable names and the references to
// them. Each thread keeps a bounded table of the short texts it has made,
// and hands out a shared copy of an equal one instead of a new string, so a
// repeated text costs a look-up rather than an allocation. The result is an
// ordinary QString with the same characters: callers may keep, compare or
// change it as any other (a change detaches it from the table's copy).
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstddef>

namespace sharedtext {

// Texts up to this many characters are shared; longer ones are made anew.
constexpr qsizetype kMaxLength = 24;

// The text as a QString, shared with an equal one when it is short.
QString of(QStringView text);
// The same for UTF-8 bytes: short plain ASCII is shared, anything else is
// decoded as QString::fromUtf8 decodes it.
QString ofUtf8(QByteArrayView utf8);

// The table slot where the search for a short text starts; texts with one
// slot are kept apart along the slots that follow it (tests pick such
// texts with it).
std::size_t slotOf(QStringView text);

} // namespace sharedtext
