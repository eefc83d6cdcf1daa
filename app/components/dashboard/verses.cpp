/*
 * Holds a fixed list of 25 verse strings and picks one at random. verses() builds the list once,
 * as a function-local static array, and returns a reference to it. getRandomVerse copies the
 * array, shuffles the copy with Qt's global random generator, and returns its first element. Each
 * verse therefore comes up with probability 1/25, and the shared list keeps its order.
 */
#include "components/dashboard/verses.h"

#include <QRandomGenerator>
#include <algorithm>

namespace quillmere {

using namespace Qt::StringLiterals;

// World English Bible (public domain), as Debian's sword-text-web module engWEB2015eb prints them with
// `diatheke -b engWEB2015eb -f plain -k REFERENCE`: line breaks of the poetry joined with single spaces,
// quotation marks as printed (a verse inside a longer speech keeps its lone mark), and the reference
// written "Psalm 130:5", "1 Corinthians 13:13" where the module prints "Psalms", "I Corinthians".
const std::array<QString, verseCount>& verses() {
    // A function-local static is initialised on first call (C++ guarantees this happens once, even
    // with concurrent callers) and lives until the program exits. The brace list must hold exactly
    // verseCount strings: fewer leaves trailing empty QStrings in the array, and more fails to
    // compile. The u"..."_s literals keep the typographic quotes and dashes as UTF-16 text.
    static const std::array<QString, verseCount> list{
        u"Now may the God of hope fill you with all joy and peace in believing, that you may abound in hope in the power of the Holy Spirit. (Romans 15:13)"_s,
        u"rejoicing in hope, enduring in troubles, continuing steadfastly in prayer, (Romans 12:12)"_s,
        u"I wait for Yahweh. My soul waits. I hope in his word. (Psalm 130:5)"_s,
        u"Let your loving kindness be on us, Yahweh, since we have hoped in you. (Psalm 33:22)"_s,
        u"My soul, wait in silence for God alone, for my expectation is from him. (Psalm 62:5)"_s,
        u"But if we hope for that which we don’t see, we wait for it with patience. (Romans 8:25)"_s,
        u"Hope deferred makes the heart sick, but when longing is fulfilled, it is a tree of life. (Proverbs 13:12)"_s,
        u"Be strong, and let your heart take courage, all you who hope in Yahweh. (Psalm 31:24)"_s,
        u"But now faith, hope, and love remain—these three. The greatest of these is love. (1 Corinthians 13:13)"_s,
        u"There is one body and one Spirit, even as you also were called in one hope of your calling, (Ephesians 4:4)"_s,
        u"let’s hold fast the confession of our hope without wavering; for he who promised is faithful. (Hebrews 10:23)"_s,
        u"so you shall know wisdom to be to your soul. If you have found it, then there will be a reward: Your hope will not be cut off. (Proverbs 24:14)"_s,
        u"Behold, Yahweh’s eye is on those who fear him, on those who hope in his loving kindness, (Psalm 33:18)"_s,
        u"“Yahweh is my portion,” says my soul. “Therefore I will hope in him.” (Lamentations 3:24)"_s,
        u"and hope doesn’t disappoint us, because God’s love has been poured into our hearts through the Holy Spirit who was given to us. (Romans 5:5)"_s,
        u"For I know the thoughts that I think toward you,” says Yahweh, “thoughts of peace, and not of evil, to give you hope and a future. (Jeremiah 29:11)"_s,
        u"Therefore prepare your minds for action. Be sober, and set your hope fully on the grace that will be brought to you at the revelation of Jesus Christ— (1 Peter 1:13)"_s,
        u"to whom God was pleased to make known what are the riches of the glory of this mystery among the Gentiles, which is Christ in you, the hope of glory. (Colossians 1:27)"_s,
        u"Now faith is assurance of things hoped for, proof of things not seen. (Hebrews 11:1)"_s,
        u"The prospect of the righteous is joy, but the hope of the wicked will perish. (Proverbs 10:28)"_s,
        u"In the multitude of my thoughts within me, your comforts delight my soul. (Psalm 94:19)"_s,
        u"My little children, let’s not love in word only, or with the tongue only, but in deed and truth. (1 John 3:18)"_s,
        u"I have no greater joy than this: to hear about my children walking in truth. (3 John 1:4)"_s,
        u"God is spirit, and those who worship him must worship in spirit and truth.” (John 4:24)"_s,
        u"Blessed are the pure in heart, for they shall see God. (Matthew 5:8)"_s,
    };
    // Callers receive a reference to the static array, valid for the whole run.
    return list;
}

// Each call shuffles a new copy, so two panels may show the same verse and nothing is remembered
// between calls.
QString getRandomVerse() {
    // Copying is cheap because QString copies are implicitly shared. The copy is what keeps
    // verses() in its fixed order.
    std::array<QString, verseCount> shuffled = verses();
    // QRandomGenerator meets the uniform random bit generator requirements that std::shuffle
    // needs.
    std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
    return shuffled.front();
}

} // namespace quillmere
