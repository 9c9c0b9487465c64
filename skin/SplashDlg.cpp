/*
 * Builds and paints the splash window. The constructor copies the skin's dialog gradient and text
 * colours once, so later changes to the skin do not reach a window that is already made.
 * paintEvent fills the gradient, draws the line and sets m_bPainted, which ShowPainted polls while
 * it runs the event loop. showEvent centres the frame on the screen's available area.
 */
#include "skin/SplashDlg.h"

#include "platform/QtText.h"
#include "skin/ColourConvert.h"
#include "skin/DialogUnits.h"
#include "skin/SkinDraw.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>

namespace {

// In dialog units; the constructor turns it into the pixel size the window is fixed at.
constexpr QSize kTemplateSize(186, 63);

} // namespace

CSplashDlg::CSplashDlg(QWidget* pParent) : QDialog(pParent), m_font(MakeSkinFont("Arial", -13, 400))
{
    const CSkinInfo& skin = GetSkinInfo();
    m_crGradientTop = skin.m_crDialogGradientTop;
    m_crGradientBottom = skin.m_crDialogGradientBottom;
    m_crText = skin.m_crDialogText;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Kestova"));
    setFixedSize(CDialogUnits::ToPixels(kTemplateSize));
}

CMyString CSplashDlg::GetLine()
{
    CMyString strLine("Please Wait While Loading DIAPLAY_TITLE...");
    strLine.Replace("DIAPLAY_TITLE", "Kestova");
    return strLine;
}

QRect CSplashDlg::GetTextRect() const
{
    const QFontMetrics metrics(m_font);
    const int nHeight = metrics.boundingRect(QRect(0, 0, 0, 0), Qt::AlignLeft, ToQString(GetLine())).height();
    // The line is centred vertically by its measured height: in a window 63 pixels high with a
    // 15-pixel line, the top is (63 - 15) / 2 = 24.
    return QRect(0, (height() - nHeight) / 2, width(), nHeight);
}

void CSplashDlg::ShowPainted()
{
    constexpr int kMaxWaitMs = 500;
    show();
    QElapsedTimer waited;
    waited.start();
    // Each pass waits at most 10 ms for events and skips mouse and key input, so loading is held
    // up by at most 500 ms even if no paint arrives.
    while (!m_bPainted && waited.elapsed() < kMaxWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents,
                                        10);
    }
}

void CSplashDlg::paintEvent(QPaintEvent*)
{
    m_bPainted = true;
    QPainter painter(this);
    FillGradient(painter, rect(), m_crGradientTop, m_crGradientBottom);
    painter.setFont(m_font);
    painter.setPen(ToQColor(m_crText));
    painter.drawText(GetTextRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     ToQString(GetLine()));
}

void CSplashDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Without a screen the window stays where the window system put it.
    if (const QScreen* pScreen = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(pScreen->availableGeometry().center());
        move(frame.topLeft());
    }
}
