/*
 * Turns frame time into eased progress for apply and reports the end once the finished flag is
 * set. The base apply never sets that flag, so reaching progress 1 does not finish an effector by
 * itself; a subclass must do it.
 */
#include "animation/Effector.h"

#include "core/XmlUtils.h"

Effector::Effector() = default;

Effector::Effector(JTime delay, JTime duration) : delay_(delay), duration_(duration) {}

Effector::~Effector() = default;

void Effector::update(JTime dt)
{
    if (finished_)
        return;
    elapsed_ += dt;
    JTime local = elapsed_ - delay_;
    if (local >= JTime::zero) {
        float progress = 1.0f;
        // With a delay of 1 s and a duration of 2 s, an elapsed time of 2 s gives 0.5. A zero
        // duration skips the division and goes straight to 1.
        if (duration_ != JTime::zero)
            progress = static_cast<float>(local.ratio(duration_));
        // Also turns a progress that is not a number into 0.
        if (!(progress >= 0.0f))
            progress = 0.0f;
        else if (progress > 1.0f)
            progress = 1.0f;
        apply(easing_(progress));
    }
    if (finished_)
        reportFinished();
}

void Effector::draw() {}

void Effector::addMotions(WidgetMotions&, bool) const {}

void Effector::apply(float) {}

bool Effector::isFinished() const
{
    return finished_;
}

void Effector::reset()
{
    finished_ = false;
    elapsed_ = JTime::zero;
}

bool Effector::load(const TiXmlElement* element)
{
    delay_ = JTime::fromSeconds(xmlAttrFloat(element, "delay", 0.0f));
    duration_ = JTime::fromSeconds(xmlAttrRandomFloat(element, "duration", 0.0f));
    easing_ = getEasingFunction(xmlAttrString(element, "modifier", "linear"));
    name_ = xmlAttrString(element, "name", "");
    return true;
}

void Effector::finish()
{
    // Asks the virtual isFinished, so a subclass that overrides it decides here.
    if (isFinished())
        return;
    apply(easing_(1.0f));
    if (finished_)
        reportFinished();
}

void Effector::onFinished() {}

bool Effector::save(TiXmlNode*)
{
    return true;
}

JTime Effector::getLocalTime() const
{
    if (elapsed_ < delay_)
        return JTime::zero;
    return elapsed_ - delay_;
}

bool Effector::isStarted() const
{
    return elapsed_ - delay_ >= JTime::zero;
}

void Effector::reportFinished()
{
    onFinished();
    // Fetched after the hook, so a delegate destroyed or replaced by onFinished is not called
    // through an old pointer.
    if (EffectorDelegate* delegate = delegate_.get())
        delegate->effectorFinished(this);
}
