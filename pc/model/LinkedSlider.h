// What a filter asks of the fader that follows it on a panel. The skinned slider implements it;
// the model only calls it, so the model builds and runs without any window system.
#pragma once

class CLinkedSlider {
public:
    // Moves the fader to a band gain code (0..400) after the band was dragged on the graph.
    virtual void SetValue(int value) = 0;
    // Told when a crossover's frequency was set with a stamp; the fader repaints itself.
    virtual void SetFrequency(int hz) = 0;

protected:
    ~CLinkedSlider() = default;
};
