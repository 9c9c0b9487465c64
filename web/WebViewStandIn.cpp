/*
 * The location is the latest recorded navigation, or empty before any.
 */
#include "web/WebViewStandIn.h"

CMyString CWebViewStandIn::get_LocationURL() const
{
    return m_navigations.empty() ? CMyString() : m_navigations.back();
}
