/*
 * Answers assistive tools for a CMySlider through both the widget interface and the value
 * interface. Every query reads or writes the slider's own value, so tools and the mouse stay in
 * step.
 */
#include "skin/MySliderAccessible.h"

#include "skin/MySlider.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxValue = 100;

} // namespace

CMySliderAccessible::CMySliderAccessible(CMySlider* pSlider) : QAccessibleWidget(pSlider, QAccessible::Slider)
{
}

CMySlider* CMySliderAccessible::Slider() const
{
    return static_cast<CMySlider*>(widget());
}

void* CMySliderAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The value interface is this same object, cast so that the pointer matches that base
    // subobject.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString CMySliderAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return QString::number(Slider()->GetValue());
    // Without an accessible name, the tooltip names the slider.
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
        return widget()->toolTip();
    return QAccessibleWidget::text(type);
}

QVariant CMySliderAccessible::currentValue() const
{
    return Slider()->GetValue();
}

// Another program sends the value: what is no finite number changes nothing,
// and the rest is kept to the slider's range before it becomes a volume.
void CMySliderAccessible::setCurrentValue(const QVariant& value)
{
    bool bNumber = false;
    const double dValue = value.toDouble(&bNumber);
    if (!bNumber || !std::isfinite(dValue))
        return;
    // Clamped, then rounded: 42.6 gives 43, 150 gives 100 and -3 gives 0. ChangeValue then moves
    // the knob, posts the value and saves it.
    Slider()->ChangeValue(static_cast<int>(std::lround(std::clamp(dValue, 0.0, double(kMaxValue)))));
}

QVariant CMySliderAccessible::maximumValue() const
{
    return kMaxValue;
}

QVariant CMySliderAccessible::minimumValue() const
{
    return 0;
}

QVariant CMySliderAccessible::minimumStepSize() const
{
    return 1;
}
