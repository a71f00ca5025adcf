// The system beep, behind an interface so the chat window's beeps can be
// counted in tests.
#ifndef ONDRI_UI_BEEPER_H_
#define ONDRI_UI_BEEPER_H_

namespace ondri {

class Beeper {
 public:
  virtual ~Beeper() = default;
  virtual void Beep() = 0;
};

// QApplication::beep().
class SystemBeeper : public Beeper {
 public:
  void Beep() override;
};

}  // namespace ondri

#endif  // ONDRI_UI_BEEPER_H_
