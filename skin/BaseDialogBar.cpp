/*
 * Gives a Qt widget the create-then-initialise life of a dialog bar. Create attaches the bar to
 * its parent, records the id and sets visibility from the style bit, then runs the virtual
 * OnInitDialogBar, whose default pushes member data to the controls.
 */
#include "skin/BaseDialogBar.h"

#include "platform/QtText.h"

namespace {

constexpr unsigned kVisibleStyle = 0x10000000;

} // namespace

BaseDialogBar::BaseDialogBar(QWidget* pParent) : QWidget(pParent) {}

bool BaseDialogBar::Create(QWidget* pParent, int nTemplateId, unsigned uStyle, int nId)
{
    // A numeric template becomes its decimal text and is used only as the object name.
    if (!CreateBar(pParent, QString::number(nTemplateId), uStyle, nId))
        return false;
    return OnInitDialogBar();
}

bool BaseDialogBar::Create(QWidget* pParent, const CMyString& strTemplateName, unsigned uStyle, int nId)
{
    if (!CreateBar(pParent, ToQString(strTemplateName), uStyle, nId))
        return false;
    return OnInitDialogBar();
}

bool BaseDialogBar::CreateBar(QWidget* pParent, const QString& strTemplate, unsigned uStyle, int nId)
{
    if (pParent == nullptr)
        return false;
    setParent(pParent);
    setObjectName(strTemplate);
    m_nId = nId;
    setVisible((uStyle & kVisibleStyle) != 0);
    return true;
}

bool BaseDialogBar::OnInitDialogBar()
{
    UpdateData(false);
    return true;
}

bool BaseDialogBar::UpdateData(bool)
{
    return true;
}
