// CEngineMenuAddition: entries that another part of the window adds below the
// engines in the search button's menu (the program's options), and what
// choosing one of them does. The search bar knows nothing of them but their
// commands, which start at kFirstId so that they never meet an engine's.
#pragma once

class CMenuXP;

class CEngineMenuAddition
{
public:
    static constexpr int kFirstId = 0x10000;

    virtual ~CEngineMenuAddition() = default;
    // Appends the entries, each with a command of kFirstId or more.
    virtual void AppendTo(CMenuXP& menu) = 0;
    // Does what the entry with the command does.
    virtual void Run(int nCommand) = 0;
};
