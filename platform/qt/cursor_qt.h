#pragma once

#include <QCursor>

#include "platform/cursor.h"

namespace platform {

struct Cursor::Impl
{
    QCursor cursor;
    int standard = -1; // a Cursor::Standard, or -1 for a cursor made from a bitmap
};

namespace qt {
inline QCursor ToQCursor(const Cursor& cursor)
{
    return cursor.GetImpl().cursor;
}
} // namespace qt

} // namespace platform
