/*
 * Turns CMyOwnButton into a volume slider whose only state is a knob position in pixels, converted
 * to and from a 0 to 100 value by m_scale. A left press starts a drag, each move then sets the
 * knob from the cursor's y, and a release ends the drag and stores the volume. MoveKnob repaints,
 * tells assistive tools and posts the value to the parent, while SetValue only moves the knob and
 * announces it. Track and knob are painted together through an off-screen buffer.
 */
#include "skin/MySlider.h"

#include "platform/Messages.h"
#include "settings/Settings.h"
#include "skin/Picture.h"
#include "skin/PicturePath.h"
#include "skin/SkinMessages.h"

#include <QAccessible>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

CMySlider::CMySlider(QWidget* pParent) : CMyOwnButton(pParent) {}

bool CMySlider::Create(const CMyString& strText, const QRect& rect, QWidget* pParent, int nId)
{
    if (!CMyOwnButton::Create(strText, rect, pParent, nId))
        return false;
    m_scale.SetHeight(rect.height());
    // Held as a QPointer, so knob moves stop posting once the parent is gone.
    m_pParent = pParent;
    return true;
}

void CMySlider::SetImages(CMyString strBackground, CMyString strKnob, CMyString)
{
    // The track shows the same picture in every state, so hover or press never swaps it.
    CMyOwnButton::SetImages(strBackground, strBackground, strBackground);
    m_strKnob = ResolvePicturePath(strKnob);
}

void CMySlider::SetValue(int nValue)
{
    const int nPosition = m_scale.PositionOf(nValue);
    // A value that maps to the current position announces nothing.
    if (nPosition == m_nKnobPosition)
        return;
    m_nKnobPosition = nPosition;
    AnnounceValue();
}

void CMySlider::ChangeValue(int nValue)
{
    MoveKnob(m_scale.PositionOf(nValue));
    // Saves even when the knob did not move, since MoveKnob then returns early.
    SaveValue();
}

void CMySlider::AnnounceValue()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(this, GetValue());
    QAccessible::updateAccessibility(&event);
}

int CMySlider::GetValue() const
{
    return m_scale.ValueAt(m_nKnobPosition);
}

int CMySlider::SaveValue()
{
    return Settings().SetVolume(GetValue());
}

void CMySlider::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || m_bDragging)
        return;
    m_bDragging = true;
    update();
}

void CMySlider::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (m_bDragging) {
        // A move with no button and no modifier ends the drag as a release would; with a modifier
        // held, the knob keeps following the cursor.
        if (pEvent->buttons() == Qt::NoButton && pEvent->modifiers() == Qt::NoModifier)
            EndDrag();
        else
            MoveKnob(m_scale.PositionForCursor(static_cast<int>(pEvent->position().y())));
    }
    CMyOwnButton::mouseMoveEvent(pEvent);
}

void CMySlider::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        EndDrag();
}

void CMySlider::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    pEvent->accept();
}

void CMySlider::EndDrag()
{
    // Guards against saving twice, since both a release and a buttonless move end the drag.
    if (!m_bDragging)
        return;
    m_bDragging = false;
    SaveValue();
    update();
}

void CMySlider::MoveKnob(int nPosition)
{
    if (nPosition == m_nKnobPosition)
        return;
    m_nKnobPosition = nPosition;
    update();
    AnnounceValue();
    // Registered on the first knob move and reused for the rest of the process.
    static const unsigned s_uMessage = RegisterWindowMessage(kMainFrameMessage);
    if (m_pParent)
        PostMessage(m_pParent, s_uMessage, kVolumeChangedCode, GetValue());
}

bool CMySlider::DrawPictureComposed(QPainter& painter, const QRect& item, const CDrawState& state,
                                    int& nRight)
{
    // Track and knob are composed off screen over a transparent start, so the
    // parent's painting shows through both, and land in one step.
    const qreal dRatio = devicePixelRatioF();
    // Sized in device pixels: a 20 x 100 item at ratio 1.5 gives a 30 x 150 buffer, which is drawn
    // back at logical size.
    QImage buffer(item.size() * dRatio, QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(dRatio);
    buffer.fill(Qt::transparent);
    QPainter bufferPainter(&buffer);
    const QRect local(QPoint(0, 0), item.size());
    RenderPictureFile(bufferPainter, SelectedPicture(state), local, 0, nRight);
    if (!m_strKnob.IsEmpty()) {
        CPicture knob;
        knob.Load(m_strKnob);
        int nWidth = 0;
        int nHeight = 0;
        if (knob.GetSize(nWidth, nHeight)) {
            // Right-aligned, with its bottom edge on the knob position: a 20-pixel-wide track, a
            // 12 x 8 knob and position 50 give the rectangle (8, 42, 12, 8).
            const QRect knobRect(local.width() - nWidth, m_nKnobPosition - nHeight, nWidth, nHeight);
            knob.Render(bufferPainter, knobRect, true);
        }
    }
    bufferPainter.end();
    painter.drawImage(item.topLeft(), buffer);
    nRight = item.left() + item.width();
    return true;
}
