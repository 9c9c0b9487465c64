/*
 * A QLabel set up to draw plain white text in the skin font over whatever its parent paints.
 */
#include "skin/MyStaticButton.h"

#include "platform/QtText.h"
#include "skin/ColourConvert.h"
#include "skin/SkinFont.h"

CMyStaticButton::CMyStaticButton(QWidget* pParent) : QLabel(pParent), m_crText(Rgb(255, 255, 255))
{
    // Plain text, so a title that contains markup is shown as written.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(MakeSkinFont("Arial", -13, 400));
    SetTextColour(m_crText);
}

void CMyStaticButton::SetWindowText(const CMyString& strText)
{
    setText(ToQString(strText));
}

CMyString CMyStaticButton::GetWindowText() const
{
    return FromQString(text());
}

void CMyStaticButton::SetTextColour(COLORREF crText)
{
    // Kept for GetTextColour; the label draws its text in the palette's WindowText colour.
    m_crText = crText;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ToQColor(crText));
    setPalette(palette);
}
