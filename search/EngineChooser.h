// CEngineChooser: the engine part of the search bar. It holds the web engines
// of SearchSettings.txt and the built-in catalogue search, knows which one is
// selected, and owns the search button that shows it (the engine's picture and
// caption, with an arrow part that opens the engine menu). A click on the
// button asks for a search under the click rules; the bar that holds the
// chooser posts the request to the main frame (MakeSearchRequest says what to
// post) and moves its other controls when the button's width changes. Not
// copyable.
#pragma once

#include "search/EngineMenuAddition.h"
#include "search/EnterKeyWatch.h"
#include "search/MyEditBox.h"
#include "search/SearchEngine.h"
#include "search/SearchEngines.h"
#include "skin/MyOwnButton.h"

#include <QFont>
#include <cstdint>
#include <functional>

struct CButtonColours;

class CEngineChooser
{
public:
    static constexpr int kSearchButtonId = 1003;
    // Clicks on the search button closer together than this count as one.
    static constexpr int32_t kClickIntervalMs = 200;

    // Milliseconds from a fixed start, wrapping at 32 bits.
    using TickSource = std::function<uint32_t()>;

    // What the chooser asks of the bar that holds it.
    struct CBarCalls
    {
        // Searches with the typed text and the selected engine.
        std::function<void()> search;
        // The search button changed its width: the controls right of it move.
        std::function<void()> buttonResized;
    };

    // The button becomes a control of bar, which also owns the engine menu;
    // edit is the box whose text is searched for.
    CEngineChooser(QWidget& bar, const CMyEditBox& edit, const CEnterKeyWatch& enterKey, CBarCalls calls);
    CEngineChooser(const CEngineChooser&) = delete;
    CEngineChooser& operator=(const CEngineChooser&) = delete;

    // Reads the engine list and names the built-in engine's picture.
    void LoadEngines();
    // Makes the search button at its place in the bar's template, showing
    // the built-in engine.
    void CreateButton(const CButtonColours& colours);

    // What a search with the typed text and the selected engine posts to the
    // main frame: kStationSearchCode for the built-in engine, else
    // kOpenAddressCode, with the address. False when there is nothing to post.
    bool MakeSearchRequest(uintptr_t& uCode, CMyString& strUrl) const;
    // The address the first engine of the list makes of the typed text; empty
    // when the list is empty.
    CMyString GetQueryForFirstEngine() const;
    // Opens the engine menu below the search button and selects the choice.
    void ShowEngineMenu();
    // Selects the engine of a menu command (100 the built-in one, n the nth
    // entry of the list; 0 nothing) and searches again when text is typed.
    void SelectEngine(int nCommand);

    // Entries to add below the engines (null: none); the addition must outlive the chooser.
    void SetMenuAddition(CEngineMenuAddition* pAddition) { m_pAddition = pAddition; }
    // Replaces the clock of the click rules.
    void SetTickSource(TickSource source) { m_tickSource = std::move(source); }

    CMyOwnButton& GetButton() { return m_button; }
    const CSearchEngines& GetEngines() const { return m_engines; }
    const CSearchEngine& GetBuiltInEngine() const { return m_builtIn; }
    // 100 for the built-in engine, else the index into the list.
    int GetSelectedEngine() const { return m_nSelectedEngine; }

private:
    void OnButtonClick();
    void ShowEngine(const CSearchEngine& engine);
    void NameButton(const CSearchEngine& engine);
    const CSearchEngine* GetEngine(int nNumber) const;
    uint32_t GetTickCount() const;

    QWidget& m_bar;
    const CMyEditBox& m_edit;
    const CEnterKeyWatch& m_enterKey;
    CBarCalls m_calls;
    CMyOwnButton m_button;
    QFont m_captionFont;
    CSearchEngine m_builtIn;
    CSearchEngines m_engines;
    int m_nSelectedEngine = CSearchEngine::kBuiltInId;
    uint32_t m_uLastClickTick = 0;
    TickSource m_tickSource;
    CEngineMenuAddition* m_pAddition = nullptr;
};
