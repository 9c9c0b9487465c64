/*
 * Checks that OutputDebugString writes to the kestova.debug logging category, that the category is
 * off until enabled, and that a null string writes nothing.
 */
#include "platform/Logging.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_lines;

void Collect(QtMsgType, const QMessageLogContext& context, const QString& strMessage)
{
    g_lines.push_back(std::string(context.category) + ": " + strMessage.toStdString());
}

TEST(LoggingTest, DebugLinesAreSilentUntilTheirCategoryIsEnabled)
{
    ::unsetenv("QT_LOGGING_RULES");
    // Every message goes to Collect until the old handler is restored, so the one expected line
    // shows both the filtering and the silent null call.
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    OutputDebugString("unheard");
    QLoggingCategory::setFilterRules(QStringLiteral("kestova.*.debug=true"));
    OutputDebugString("heard");
    OutputDebugString(nullptr);
    qInstallMessageHandler(previous);

    EXPECT_EQ(g_lines, std::vector<std::string>{"kestova.debug: heard"});
}

} // namespace
