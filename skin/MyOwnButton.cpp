/*
 * Paints and drives the skinned push button. paintEvent builds a CDrawState from the down and
 * enabled flags and passes it to DrawItem. DrawItem layers the frame and gradient, the picture,
 * the check mark, the arrow and the caption, each stage reading m_style and the hover, arrow and
 * gradient flags that the mouse handlers keep current. A left press records whether it landed on a
 * split button's arrow part, lets QAbstractButton track the press, and calls NotifyPress last,
 * because the notify window's handler may run a modal loop or delete the button. Press repeats
 * that order and guards itself with a QPointer. Keys are accepted and dropped here, so an owner
 * that wants them must filter them.
 */
#include "skin/MyOwnButton.h"

#include "platform/Messages.h"
#include "platform/QtText.h"
#include "skin/ButtonGeometry.h"
#include "skin/ColourConvert.h"
#include "skin/Picture.h"
#include "skin/SkinDraw.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"
#include "skin/SkinMessages.h"
#include "skin/SystemColour.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

// These are the default gradient colours, white at the top and orange at the bottom, used until
// SetColors replaces them.
constexpr COLORREF kWhite = Rgb(255, 255, 255);
constexpr COLORREF kOrange = Rgb(255, 160, 0);
constexpr int kPictureMargin = 2;
// This is the width in pixels of the strip shaded at the right edge while a split button's arrow
// part is pressed.
constexpr int kArrowPartWidth = 14;

unsigned TwoStateClickedMessage()
{
    // The message is registered once, on first use, and every button then shares the same id.
    static const unsigned s_uMessage = RegisterWindowMessage(kButtonTwoStateClickedMessage);
    return s_uMessage;
}

bool IsDark(COLORREF cr)
{
    // Uses the 299/587/114 luma weights, which sum to 1000, so 128000 is mid-grey 128. For
    // example, orange (255,160,0) gives 76245+93920 = 170165, which is not dark, while pure blue
    // gives 29070, which is dark.
    return GetRValue(cr) * 299 + GetGValue(cr) * 587 + GetBValue(cr) * 114 < 128000;
}

} // namespace

CMyOwnButton::CMyOwnButton(QWidget* pParent)
    : QAbstractButton(pParent), m_crText(GetSysColor(COLOR_BTNTEXT)), m_crNormalTop(kWhite),
      m_crHoverTop(kWhite), m_crNormalBottom(kOrange), m_crHoverBottom(kOrange)
{
    // The button takes no focus by default. Mouse tracking lets mouseMoveEvent see hover without a
    // mouse button held down.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setFont(MakeSkinFont("Arial", -12, 400));
}

CMyOwnButton::~CMyOwnButton() = default;

bool CMyOwnButton::Create(const CMyString& strText, const QRect& rect, QWidget* pParent, int nId)
{
    // Without a parent, nothing about the button changes.
    if (pParent == nullptr)
        return false;
    setParent(pParent);
    setGeometry(rect);
    SetWindowText(strText);
    m_nId = nId;
    show();
    return true;
}

void CMyOwnButton::SetWindowText(const CMyString& strText)
{
    setText(ToQString(strText));
}

CMyString CMyOwnButton::GetWindowText() const
{
    return FromQString(text());
}

void CMyOwnButton::SetImages(CMyString strNormal, CMyString strHover, CMyString strPressed)
{
    m_pictures.Set(strNormal, strHover, strPressed);
}

void CMyOwnButton::SetType(int nStyle)
{
    // The button repaints only when CButtonStyle::SetType reports a change.
    if (m_style.SetType(nStyle))
        update();
}

void CMyOwnButton::SetColors(const CButtonColours& colours)
{
    m_crNormalTop = colours.crNormalTop;
    m_crNormalBottom = colours.crNormalBottom;
    m_crHoverTop = colours.crHoverTop;
    m_crHoverBottom = colours.crHoverBottom;
    m_bDoubleText = colours.uDoubleText != 0;
    m_crText = colours.crText;
    // Nothing is repainted here; the new colours appear at the next paint.
    m_crText2 = colours.crText2;
}

void CMyOwnButton::ResetArrowState()
{
    if (!m_style.IsSplit())
        return;
    m_bArrowPressed = false;
    update();
}

void CMyOwnButton::mousePressEvent(QMouseEvent* pEvent)
{
    const bool bLeft = pEvent->button() == Qt::LeftButton;
    if (bLeft)
        m_bArrowPressed = m_style.IsSplit() && InArrowPart(width(), pEvent->position().toPoint().x());
    QAbstractButton::mousePressEvent(pEvent);
    if (bLeft)
        NotifyPress(); // last: the receiver may run a modal loop or even delete this button
}

void CMyOwnButton::Press(bool bArrowPart)
{
    // The QPointer becomes null if the notify handler deletes this button.
    const QPointer<CMyOwnButton> pSelf(this);
    m_bArrowPressed = bArrowPart && m_style.IsSplit();
    NotifyPress();
    if (pSelf == nullptr)
        return;
    // An arrow-part press only notifies and does not click.
    if (!m_bArrowPressed)
        click();
    // click() emits clicked synchronously, and a slot may delete the button, so the pointer is
    // checked again.
    if (pSelf != nullptr)
        m_bArrowPressed = false;
}

void CMyOwnButton::NotifyPress()
{
    // Nothing is sent when notifying is off or the notify window is gone.
    if (!m_bNotify || !IsWindow(m_pNotifyWindow))
        return;
    // Only an arrow-part press or a picture button (style 12) is reported. Plain presses of other
    // styles are not.
    if (m_bArrowPressed || m_style.GetType() == 12)
        SendMessage(m_pNotifyWindow, TwoStateClickedMessage(), reinterpret_cast<uintptr_t>(this), 0);
}

void CMyOwnButton::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const bool bInside = rect().contains(pEvent->position().toPoint());
    // A keep-checked button changes state only when a left press is released inside it. A radio
    // button becomes checked, and any other such button toggles.
    if (pEvent->button() == Qt::LeftButton && isDown() && bInside && m_style.KeepsChecked())
        m_style.SetChecked(m_style.IsRadio() || !m_style.IsChecked());
    QAbstractButton::mouseReleaseEvent(pEvent);
    // The flag is cleared after the base handler has emitted clicked, so a clicked slot can still
    // read IsArrowPressed.
    m_bArrowPressed = false;
    update();
}

void CMyOwnButton::mouseMoveEvent(QMouseEvent* pEvent)
{
    // Hover is set on mouse move only for picture styles, but leaveEvent clears it for every
    // style.
    if (m_style.IsPictureStyle() && !m_bHovered) {
        m_bHovered = true;
        update();
    }
    // A modal window opened by the press handling took the release: the
    // button must not stay pressed once the mouse moves over it again.
    if (isDown() && !(pEvent->buttons() & Qt::LeftButton)) {
        setDown(false);
        m_bArrowPressed = false;
        update();
    }
    QAbstractButton::mouseMoveEvent(pEvent);
}

void CMyOwnButton::leaveEvent(QEvent* pEvent)
{
    m_bHovered = false;
    update();
    QAbstractButton::leaveEvent(pEvent);
}

void CMyOwnButton::keyPressEvent(QKeyEvent* pEvent)
{
    // The accepted event does not propagate to the parent, and QAbstractButton's Space handling
    // never runs.
    pEvent->accept();
}

void CMyOwnButton::keyReleaseEvent(QKeyEvent* pEvent)
{
    pEvent->accept();
}

void CMyOwnButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With a bitmap background nothing is filled, so the parent's painting shows through.
    if (!m_bBitmapBackground)
        painter.fillRect(rect(), ToQColor(GetSysColor(COLOR_BTNFACE)));
    CDrawState state;
    state.bSelected = isDown();
    state.bDisabled = !isEnabled();
    DrawItem(painter, rect(), state);
    // The ring is drawn last, over the whole item.
    if (hasFocus())
        DrawFocusRing(painter, rect());
}

void CMyOwnButton::DrawFocusRing(QPainter& painter, const QRect& item)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (m_style.GetType() == 12) {
        // A bare picture has no caption colour: the ring goes round it in the
        // skin's accent, which reads on the panel beneath.
        painter.setPen(QPen(ToQColor(GetSkinInfo().m_crStatusText), 1, Qt::SolidLine));
        // The adjustment keeps the 1-pixel outline inside the widget, because drawRect's outline
        // spans one pixel past the rectangle's width.
        painter.drawRect(item.adjusted(0, 0, -1, -1));
    } else {
        // Inside the frame and clear of the caption, in the caption's colour
        // so that it reads on the skin's face.
        painter.setPen(QPen(ToQColor(m_crText), 1, Qt::DotLine));
        painter.drawRect(item.adjusted(3, 3, -4, -4));
    }
    painter.restore();
}

void CMyOwnButton::DrawItem(QPainter& painter, const QRect& item, const CDrawState& state)
{
    const int nStyle = m_style.GetType();
    if (nStyle != 9 && nStyle != 10 && nStyle != 12)
        DrawBackgroundAndFrame(painter, item, state);
    int nRight = 0;
    // A picture is drawn only when a normal picture is set. Otherwise nRight stays 0 and the
    // caption starts at the item's left.
    if (!m_pictures.GetNormal().IsEmpty())
        DrawPictureComposed(painter, item, state, nRight);
    // A picture button ends with its picture: it has no mark, arrow or caption.
    if (nStyle == 12)
        return;
    if (m_style.IsCheckBox() || m_style.IsRadio()) {
        DrawCheckMark(painter, item);
        // The caption starts at least 17 px in: the 13 px box sits 2 px in (2+13 = 15), plus a 2
        // px gap.
        nRight = std::max(nRight, item.left() + 17);
    }
    if (m_style.IsDropDown() || m_style.IsSplit())
        DrawArrow(painter, item);
    DrawCaption(painter, item, state, nRight);
}

void CMyOwnButton::DrawBackgroundAndFrame(QPainter& painter, const QRect& item, const CDrawState& state)
{
    if (m_style.IsFrameless() || m_style.IsLinkLook())
        return;
    // A picture style gets no face unless it is hovered, has a gradient, or has a bitmap
    // background.
    if (m_style.IsPictureStyle() && !m_bHovered && !m_bGradient && !m_bBitmapBackground)
        return;
    // When hovered without a gradient, the button gets a flat system-colour face whose light and
    // shadow edges swap while it is pressed.
    if (m_bHovered && !m_bGradient) {
        painter.fillRect(item, ToQColor(GetSysColor(m_style.IsChecked() ? COLOR_3DLIGHT : COLOR_BTNFACE)));
        const COLORREF crLight = GetSysColor(COLOR_BTNHIGHLIGHT);
        const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
        if (state.bSelected)
            DrawFlatRect(painter, item, crShadow, crLight);
        else
            DrawFlatRect(painter, item, crLight, crShadow);
    } else {
        DrawGradientFace(painter, item, state);
    }
    if (m_style.IsSplit() && m_bArrowPressed) {
        // The 14 px strip at the right edge is darkened with black at alpha 60 of 255 and framed
        // as checked.
        const QRect part(item.right() + 1 - kArrowPartWidth, item.top(), kArrowPartWidth, item.height() - 1);
        painter.fillRect(part.adjusted(1, 1, -1, -1), QColor(0, 0, 0, 60));
        CFrameState frame;
        frame.bChecked = true;
        DrawPushFrame(painter, part, m_bGradient ? m_crNormalBottom : GetSysColor(COLOR_BTNFACE), frame);
    }
}

void CMyOwnButton::DrawGradientFace(QPainter& painter, const QRect& item, const CDrawState& state)
{
    COLORREF crTop = m_bHovered ? m_crHoverTop : m_crNormalTop;
    COLORREF crBottom = m_bHovered ? m_crHoverBottom : m_crNormalBottom;
    // A non-zero inversion swaps top and bottom for both the normal and the hover colours.
    if (m_nGradientInversion != 0)
        std::swap(crTop, crBottom);
    if (m_bGradient)
        FillGradient(painter, item.adjusted(1, 1, -1, -1), crTop, crBottom);
    CFrameState frame;
    // A split button's face never looks pushed; only its arrow-part shading shows a press.
    frame.bPushed = state.bSelected && !m_style.IsSplit();
    frame.bChecked = m_style.IsChecked();
    frame.bDisabled = state.bDisabled;
    DrawPushFrame(painter, item, m_bGradient ? crBottom : GetSysColor(COLOR_BTNFACE), frame);
}

void CMyOwnButton::DrawArrow(QPainter& painter, const QRect& item)
{
    // The arrow takes the caption's colour, with a shadow that contrasts with
    // it, so that it reads on light and dark faces alike.
    const QColor shadow = IsDark(m_crText) ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QColor arrow = ToQColor(m_crText);
    const int nX = item.right() + 1 - 10;
    const int nY = item.bottom() + 1 - 8;
    for (int nShift : {-1, 0}) {
        for (int nRow = 0; nRow < 3; ++nRow)
            painter.fillRect(nX + nShift + nRow, nY + nRow, 5 - 2 * nRow, 1, nShift != 0 ? shadow : arrow);
    }
    if (m_style.IsSplit() && !m_bArrowPressed)
        DrawSunkenLine(painter, item.right() + 1 - 15, item.top() + 3, item.bottom() + 1 - 3);
}

void CMyOwnButton::DrawCheckMark(QPainter& painter, const QRect& item)
{
    // The box is 13×13, 2 px in from the left and centred vertically.
    const QRect box(item.left() + 2, item.top() + (item.height() - 13) / 2, 13, 13);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)));
    painter.setBrush(ToQColor(GetSysColor(COLOR_WINDOW)));
    if (m_style.IsRadio())
        painter.drawEllipse(box.adjusted(0, 0, -1, -1));
    else
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (m_style.IsChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(GetSysColor(COLOR_WINDOWTEXT)));
        if (m_style.IsRadio())
            painter.drawEllipse(box.adjusted(4, 4, -4, -4));
        else
            painter.drawRect(box.adjusted(3, 3, -3, -3));
    }
    painter.restore();
}

void CMyOwnButton::DrawCaption(QPainter& painter, const QRect& item, const CDrawState& state,
                               int nPictureRight)
{
    if (!m_style.m_bTextShown || text().isEmpty())
        return;
    QRect space =
        CaptionSpace(item, nPictureRight, m_style.m_bCentredText, m_style.IsDropDown(), m_style.IsSplit());
    if (space.isEmpty())
        return;
    painter.save();
    QFont captionFont = font();
    captionFont.setUnderline(m_style.IsLinkLook() && m_bHovered);
    painter.setFont(captionFont);
    const QFontMetrics metrics(captionFont);
    int nFlags = m_style.m_bCentredText ? Qt::AlignHCenter : Qt::AlignLeft;
    QString strText = text();
    if (m_style.m_bMultiLine) {
        nFlags |= Qt::AlignVCenter | Qt::TextWordWrap;
    } else {
        nFlags |= Qt::AlignVCenter | Qt::TextSingleLine;
        // A single line is cut with an ellipsis to fit the space's width.
        strText = metrics.elidedText(strText, Qt::ElideRight, space.width());
    }
    const QRect measured = metrics.boundingRect(space, nFlags, strText);
    if (m_style.m_bCentredText && space.width() > measured.width()) {
        const int nSpare = space.width() - measured.width();
        // The space shrinks to the text's width with any odd pixel taken from the right. For
        // example, a space of 60 and a text of 45 leave a spare of 15: 7 px come off the left and
        // 8 off the right.
        space.adjust(nSpare / 2, 0, -(nSpare - nSpare / 2), 0);
    }
    if (state.bSelected && (m_style.GetType() == 6 || !m_bNotify) && !m_bArrowPressed)
        space.translate(1, 1);
    const COLORREF crText = m_style.IsLinkLook() ? GetSysColor(COLOR_HIGHLIGHT) : m_crText;
    if (state.bDisabled) {
        // The engraved look needs a light face; on a dark gradient the light
        // copy would read as a second caption.
        if (!m_bGradient || !IsDark(m_crNormalBottom)) {
            painter.setPen(ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT)));
            painter.drawText(space.translated(1, 1), nFlags, strText);
        }
        painter.setPen(ToQColor(GetSysColor(COLOR_GRAYTEXT)));
    } else if (m_bDoubleText) {
        painter.setPen(ToQColor(m_crText2));
        // The second colour is drawn 1 px down and right, beneath the caption, as its shadow.
        painter.drawText(space.translated(1, 1), nFlags, strText);
        painter.setPen(ToQColor(crText));
    } else {
        painter.setPen(ToQColor(crText));
    }
    painter.drawText(space, nFlags, strText);
    painter.restore();
}

const CMyString& CMyOwnButton::SelectedPicture(const CDrawState& state) const
{
    return m_pictures.Select(state.bSelected, m_bHovered);
}

bool CMyOwnButton::RenderPictureFile(QPainter& painter, const CMyString& strPath, const QRect& item,
                                     int nMargin, int& nRight)
{
    // nRight is reset first so that a failure reports no picture.
    nRight = 0;
    CPicture picture;
    picture.Load(strPath);
    int nWidth = 0;
    int nHeight = 0;
    // If the file gives no size, nothing is drawn and false is returned.
    if (!picture.GetSize(nWidth, nHeight))
        return false;
    const QRect target = PictureRect(item, QSize(nWidth, nHeight), nMargin);
    picture.Render(painter, target, true);
    // The right edge is one past the picture's last column.
    nRight = target.left() + target.width();
    return true;
}

bool CMyOwnButton::DrawPicture(QPainter& painter, const QRect& item, const CDrawState& state, int& nRight)
{
    return RenderPictureFile(painter, SelectedPicture(state), item, kPictureMargin, nRight);
}

bool CMyOwnButton::DrawPictureComposed(QPainter& painter, const QRect& item, const CDrawState& state,
                                       int& nRight)
{
    if (m_style.GetType() != 12)
        return DrawPicture(painter, item, state, nRight);
    // Composed in an off-screen image and drawn in one step over what the
    // parent painted beneath, so that transparent parts show the parent.
    const qreal dRatio = devicePixelRatioF();
    // The buffer is in device pixels. For example, 40×20 at ratio 1.5 gives 60×30, and the ratio
    // set on it lets painting use logical coordinates.
    QImage buffer(item.size() * dRatio, QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(dRatio);
    buffer.fill(Qt::transparent);
    QPainter bufferPainter(&buffer);
    const bool bDrawn =
        RenderPictureFile(bufferPainter, SelectedPicture(state), QRect(QPoint(0, 0), item.size()), 0, nRight);
    bufferPainter.end();
    painter.drawImage(item.topLeft(), buffer);
    // nRight comes back in buffer coordinates and is shifted to the item's. After a failure it
    // stays 0.
    if (bDrawn)
        nRight += item.left();
    return bDrawn;
}
