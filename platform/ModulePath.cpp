/*
 * Finds files that sit beside the running executable or in the library folders above it, and loads
 * a shared library's entry point. ResolveModuleEntry turns a base name into "lib<name>.so" through
 * ModuleCandidates and ProgramFileCandidates, then tries each path in turn; the first library that
 * yields the symbol wins.
 */
#include "platform/ModulePath.h"

#include "platform/Process.h"
#include "platform/QtText.h"

#include <QFileInfo>

QStringList ModuleCandidates(const char* pBaseName)
{
    return ProgramFileCandidates(QStringLiteral("lib%1.so").arg(QString::fromLatin1(pBaseName)));
}

QStringList ProgramFileCandidates(const QString& strFile)
{
    const QString strFolder = QFileInfo(ToQString(GetExecutablePath())).absolutePath();
    // The order is the search order: the executable's own folder first, then ../lib, then
    // ../lib/kestova.
    return {strFolder + u'/' + strFile, strFolder + QStringLiteral("/../lib/") + strFile,
            strFolder + QStringLiteral("/../lib/kestova/") + strFile};
}

QFunctionPointer ResolveModuleEntry(const char* pBaseName, const char* pSymbol,
                                    const QLoggingCategory& category)
{
    for (const QString& strCandidate : ModuleCandidates(pBaseName)) {
        QLibrary library(strCandidate);
        if (QFunctionPointer entry = library.resolve(pSymbol))
            return entry;
        // A failed candidate is only logged. The loop goes on, and nullptr is returned when no
        // candidate resolves.
        qCDebug(category) << "module not at" << strCandidate << library.errorString();
    }
    return nullptr;
}
