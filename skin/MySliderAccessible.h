// What assistive tools are told of the volume slider (CMySlider): a slider
// named by its accessible name whose value runs from 0 to 100 in steps of 1.
// A value set by a tool moves the knob as a drag there would: the parent
// hears of it and the setting is stored. That value comes from another
// program: anything but a finite number is refused, the rest kept to 0..100.
#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class CMySlider;

class CMySliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit CMySliderAccessible(CMySlider* pSlider);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    CMySlider* Slider() const;
};
