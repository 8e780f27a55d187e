// Keyboard focus over the controls the user can see: Tab and Shift-Tab walk them in reading order
// (top to bottom, then left to right within a row), Return and Space press the focused one, the
// arrows step a focused slider. A focus the keyboard moved shows a ring around its control; a press
// of the pointer hides it. A scope (the roots of the subtrees that make the page shown) keeps the
// walk on one page; a control outside its scroll view's viewport is scrolled into it.
// Owned by UiSystem, which calls Update at the start of each frame and EmitRing into the draw list.
// Surface: ringColor, ringHalo, ringGap, ringWidth, SetScope, focused(), ringShown(), Focus, Next,
// Update, EmitRing, OnPointerPress, Forget, Reset, SortReadingOrder, InScope.
#pragma once

#include <span>
#include <vector>

#include "platform/math/math_types.h"
#include "platform/ui/ui_draw_item.h"

namespace lull {

class Input;
class SceneObject;
class Selectable;
class UiSystem;

class FocusNavigator {
 public:
  // A light ring inside a dark one, so it reads on the pale card and on the dark night alike.
  Color ringColor{1, 1, 1, 1};
  Color ringHalo{0.05f, 0.04f, 0.12f, 0.9f};
  float ringGap = 1;    // canvas units between the control's rect and the ring
  float ringWidth = 2;  // canvas units: the light ring; the dark one around it is three times as wide

  // A control a walk may reach and its box on screen (pixels).
  struct Candidate {
    Selectable* control;
    Rect box;
  };

  FocusNavigator();

  // Only controls below one of these objects take part (none: every control on every canvas). The
  // span must stay valid until the next call.
  void SetScope(std::span<SceneObject* const> roots) { scope_ = roots; }
  Selectable* focused() const { return focused_; }
  bool ringShown() const { return focused_ && ringShown_; }

  // Focuses a control as the keyboard would (ring shown, selected, scrolled into view).
  void Focus(UiSystem& ui, Selectable& control);
  // The control after (or before) the focused one in reading order among `candidates`; the first
  // (or last) when none is focused or the focused one is not among them.
  Selectable* Next(std::span<const Candidate> candidates, bool backwards) const;

  // The frame's keys. `candidates` (in reading order) matter only in a frame Tab went down.
  void Update(const Input& in, UiSystem& ui, std::span<const Candidate> candidates);
  // Appends the ring around the focused control to a draw list (nothing while hidden).
  void EmitRing(std::vector<UiDrawItem>& out) const;
  void OnPointerPress() { ringShown_ = false; }
  // The control is going away.
  void Forget(const Selectable* c);
  // The scene is going away: no focus, no scope.
  void Reset() {
    focused_ = nullptr;
    ringShown_ = false;
    scope_ = {};
  }
  // Sorts candidates into reading order, in place (rows: boxes whose centres lie within half the
  // lower one's height of each other).
  static void SortReadingOrder(std::vector<Candidate>& c);
  // Whether `o` lies below one of the scope's roots (true without a scope).
  bool InScope(const SceneObject& o) const;

  // Storage for the caller's candidates, reused by every walk.
  std::vector<Candidate>& scratch() { return scratch_; }

 private:
  void Press(Selectable& c) const;
  void Step(Selectable& c, const Input& in) const;
  static void BringIntoView(Selectable& c);

  Selectable* focused_ = nullptr;
  bool ringShown_ = false;
  std::span<SceneObject* const> scope_;
  std::vector<Candidate> scratch_;
};

}  // namespace lull
