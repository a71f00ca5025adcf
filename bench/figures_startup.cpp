#include "bench/figures_startup.h"

#include <iostream>
#include <optional>

#include "bench/figures_conversation.h"
#include "bench/figures_floor.h"
#include "bench/figures_folder.h"

namespace ondri::figures {

Figure StartupFigure(const Options& options) {
  std::cerr << "start-up\n";
  FiguresFolder folder;
  // Start-up reads only SPC.data (several times over) and appends two log
  // lines; its floor reads SPC.data once.
  Floor floor({folder.PathOf(DataFile::kSpecials)});
  std::optional<Conversation> chat;
  PairedRuns paired;
  paired.prepare = [&](int) {
    chat.reset();
    TrimLog(folder.folder());
  };
  paired.subject = [&](int) {
    chat.emplace(folder.folder());
    Keep(chat->Open().size());
  };
  paired.floor = [&](int) {
    floor.Run();
    Keep(floor.line_ends());
  };
  const PairedTimes times = TimePaired(Runs(options, 201), paired);
  Figure figure =
      TimedFigure("start-up to the first line, shipped knowledge", times);
  return WithinSeconds(figure, times, 5e-3);
}

}  // namespace ondri::figures
