// The reply template renderer: "|"-separated segments of literal text,
// captures ("*", "*:codes", "*_n:codes"), special variables
// ("SPC:NAME:codes") and assignments ("SET:NAME:codes", "SET_n:NAME:codes").
//
//   with capture 0 "new york":
//   RenderTemplate(ctx, "|I have never been to |*:HF|.|")
//       == "I have never been to New York."
#ifndef ONDRI_ENGINE_RENDERER_H_
#define ONDRI_ENGINE_RENDERER_H_

#include <string>
#include <string_view>

#include "engine/pattern.h"
#include "knowledge/phrase_tables.h"
#include "knowledge/special_store.h"

namespace ondri {

struct RenderContext {
  PhraseTables& tables;
  SpecialStore& store;
  const Captures& captures;
};

// Loads the store, renders the segments left to right (assignments change
// the store in memory), saves the store and returns the text. The store is
// loaded and saved also for a template without segments; a failed save
// shows in store.last_save_ok(). The template is the function's own copy,
// so a stored value can be rendered although the load replaces the record
// it was copied from.
std::string RenderTemplate(RenderContext& context, std::string tmpl);

// A capture reference segment; a missing capture inserts empty text.
std::string RenderCapture(const RenderContext& context,
                          std::string_view segment);
// A special reference segment; an unknown name inserts empty text. The
// value is inserted raw (its segments are not rendered).
std::string RenderSpecial(const RenderContext& context,
                          std::string_view segment);
// An assignment segment; an unknown name or a missing name does nothing.
void ApplySet(RenderContext& context, std::string_view segment);

// Typed text made safe to store as a value: a stored value is rendered as a
// template wherever it is inserted by GetSpecial, so the bars go and a text
// that would begin a reference or an assignment ("*", "SPC:", "SET:",
// "SET_") gets a space in front, which makes it literal text.
//   AsLiteralText("a|*:p1|b") == "a*:p1b"; AsLiteralText("*") == " *"
std::string AsLiteralText(std::string_view typed);

// The named special's value rendered as a template of its own, or empty
// text (without touching SPC.data) when no record has the name.
std::string GetSpecial(RenderContext& context, std::string_view name);

// The template a special's value is rendered as by GetSpecial: the value
// between two bars.
std::string SpecialTemplate(std::string_view value);

}  // namespace ondri

#endif  // ONDRI_ENGINE_RENDERER_H_
