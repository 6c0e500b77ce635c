#pragma once

class QKeyEvent;

// The keyboard rules of the Return-key edits: Return moves to the next field,
// Shift+Return to the previous one (both only with ReturnNext), Shift+Down
// and Shift+Up likewise whatever ReturnNext says.
namespace ReturnKeys {

enum class Move
{
    None,
    Next,
    Previous
};

Move moveFor(const QKeyEvent& event, bool returnNext);

} // namespace ReturnKeys
