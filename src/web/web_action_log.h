#pragma once

#include <string>

#include "state/program_state.h"
#include "web/web_actions.h"

// The last action the user took, as the page's timeline has it: run once
// with its plots logged (web_timeline.h) and its console messages kept,
// the program's state before and after it kept to run it again.

// Runs the user's action, the canvas being where the last one left it. An
// action that drew nothing and cleared nothing (a mode key, a first click)
// leaves the last action's plots the ones to step through.
void runAction(const Action& action, std::string description);

struct LastAction {
    Action action = StartAction{};
    ProgramState before, after;  // the program's state around it
    std::string what;            // what the user did, for plots no record made
};
const LastAction& lastAction();
// The state after it was changed quietly (undo gives back the user's tool).
void stateAfterIs(const ProgramState& state);

const std::string& actionMessages();  // the console's text during the action
bool actionChangedCanvas();           // it changed the canvas (a clear counts, whatever was on it)
bool actionMadeTimeline();            // its plots replaced the timeline

// The console's messages go to the action's messages again (after a run
// again, which says nothing).
void keepConsoleMessages();
