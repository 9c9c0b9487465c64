// CMyDlgBar: the strip along the top of the main window: the search edit box,
// the search button with its engine menu (CEngineChooser), the update notices
// (CUpdateNotice), the window title and the close, minimise and
// maximise/restore buttons. It is the window's caption too: dragging it moves
// the main window and a double-click maximises or restores it. The bar lays
// its controls out and never acts on the main window itself: each request, its
// parts' too, is posted to its parent, the main frame, as
// "QV m_WM_MESSAGE_FROM_DLG" with a code (SearchMessages.h).
//
// The engine list is read when the bar is constructed. An engine's picture not
// yet in the working resource folder is downloaded in the background
// (EngineImage.h) while nothing waits: the button and the menu read the file
// when they draw, so the picture shows once it has arrived. Not copyable.
#pragma once

#include "platform/MessageMap.h"
#include "search/CaptionDrag.h"
#include "search/EngineChooser.h"
#include "search/EnterKeyWatch.h"
#include "search/MyEditBox.h"
#include "search/UpdateNotice.h"
#include "skin/BaseDialogBar.h"
#include "skin/MyOwnButton.h"
#include "skin/MyStaticButton.h"

#include <QFont>
#include <cstdint>

class CMyDlgBar : public BaseDialogBar
{
public:
    // The bar's template and its controls (the parts own the ids of theirs).
    static constexpr int kTemplateId = 144;
    static constexpr int kEditId = 1002;
    static constexpr int kTitleId = 1008;
    static constexpr int kCloseId = 1036;
    static constexpr int kMinimizeId = 1037;
    static constexpr int kMaximizeId = 1038;
    static constexpr unsigned kNoticeLists = CUpdateNotice::kNoticeLists;
    static constexpr unsigned kNoticeVersion = CUpdateNotice::kNoticeVersion;
    static constexpr int kStartupTimer = CUpdateNotice::kStartupTimer;
    static constexpr int kBlinkTimer = CUpdateNotice::kBlinkTimer;
    static constexpr int kBlinkTicks = CUpdateNotice::kBlinkTicks;

    // Reads the engine list; the controls are made by Create.
    explicit CMyDlgBar(QWidget* pParent = nullptr);
    ~CMyDlgBar() override;

    // Sets up the controls (called once by Create).
    bool OnInitDialogBar() override;

    // The maximise/restore button's pictures for the show state the main
    // window is about to take: the restore pictures for a maximised window.
    void SetMaxRestoreImages(int nShowCommand);
    void SetTitleText(const CMyString& strText);
    // Sends the typed text with the selected engine to the main frame.
    void RunSearch();

    // The parts' work, as the window and the tests ask for it (see
    // CEngineChooser and CUpdateNotice).
    CMyString GetQueryForFirstEngine() const { return m_chooser.GetQueryForFirstEngine(); }
    void SetTickSource(CEngineChooser::TickSource source) { m_chooser.SetTickSource(std::move(source)); }
    void SetMenuAddition(CEngineMenuAddition* pAddition) { m_chooser.SetMenuAddition(pAddition); }
    void ShowUpdateNotice(unsigned uFlags, const CMyString& strText) { m_notice.Show(uFlags, strText); }
    void OnTimer(int nTimerId) { m_notice.OnTimer(nTimerId); }
    void SetUpdateDialogRunner(CUpdateNotice::UpdateDialogRunner runner)
    {
        m_notice.SetUpdateDialogRunner(std::move(runner));
    }

    CMyEditBox& GetEditBox() { return m_edit; }
    CMyOwnButton& GetSearchButton() { return m_chooser.GetButton(); }
    CMyOwnButton& GetListsNotice() { return m_notice.GetListsNotice(); }
    CMyOwnButton& GetVersionNotice() { return m_notice.GetVersionNotice(); }
    CMyStaticButton& GetTitle() { return m_title; }
    CMyOwnButton& GetCloseButton() { return m_close; }
    CMyOwnButton& GetMinimizeButton() { return m_minimize; }
    CMyOwnButton& GetMaxRestoreButton() { return m_maxRestore; }
    // 100 for the built-in engine, else the index into the list.
    int GetSelectedEngine() const { return m_chooser.GetSelectedEngine(); }
    unsigned GetNoticeFlags() const { return m_notice.GetFlags(); }
    const CMyString& GetNoticeText() const { return m_notice.GetText(); }
    bool IsDragging() const { return m_drag.IsDragging(); }
    bool IsTimerRunning(int nTimerId) const { return m_notice.IsTimerRunning(nTimerId); }

protected:
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;

private:
    void AddMessageHandlers();
    void CreateTemplateControls();
    void CreateCaptionButton(CMyOwnButton& button, int nId, const char* pPicture);
    void RecalcLayout();
    void PlaceTitle();
    // Places the notices right of the search button, then the title, and repaints.
    void PlaceNoticeButtons();
    void InvalidateInFrame();

    // Posts the code to the main frame; the frame owns pText from then on.
    bool PostToFrame(uintptr_t uCode, CMyString* pText = nullptr);
    bool IsFreeArea(QPoint pos) const;
    QWidget* GetMainFrame() const;

    CEnterKeyWatch m_enterKey;
    CMyEditBox m_edit;
    CEngineChooser m_chooser;
    CUpdateNotice m_notice;
    CMyStaticButton m_title;
    CMyOwnButton m_close;
    CMyOwnButton m_minimize;
    CMyOwnButton m_maxRestore;
    COLORREF m_crTitleText;
    CCaptionDrag m_drag;
    QFont m_titleFont;
    CMessageMap m_messageMap;
};
