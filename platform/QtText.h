// Conversions between the program's UTF-8 strings and Qt's strings, at the
// edge where a class hands text to Qt or takes it back (widgets, paths, the
// bus). The program's own interfaces pass CMyString; a QString stays inside the
// function that talks to Qt.
#pragma once

#include "util/MyString.h"

#include <QByteArray>
#include <QString>

QString ToQString(const CMyString& str);
CMyString FromQString(const QString& str);
CMyString FromQByteArray(const QByteArray& bytes);
