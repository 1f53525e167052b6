// Keys 1, A and P: fragments between delimiters and values picked by
// selectors.

#include "zududa_fixture.h"

namespace talum {
namespace {

class FragmentTest : public ZududaTest {
 protected:
  FragmentTest() {
    Add(200, "^aTitle one^eSubtitle");
    Add(700, "^aИванов^bИ.И.");
    Add(701, "^aPetrov^bP.P.");
    Add(701, "^asidorov^bS.S.");
    Add(701, "^aPetrov^bA.A.");
    Add(330, "a;b;c");
  }
};

TEST_F(FragmentTest, FragmentsOfALiteral) {
  Check({
      {"&uf('11L;?@a;b;c')", "b"},
      {"&uf('12L;?@a;b;c')", "c"},
      {"&uf('13L;?@a;b;c')", ""},     // the text before the first delimiter is no L fragment
      {"&uf('11R;?@a;b;c')", "a"},
      {"&uf('12R;?@a;b;c')", "b"},
      {"&uf('13R;?@a;b;c')", "c"},
      {"&uf('14R;?@a;b;c')", ""},
      {"&uf('14R;?@a;b;c;')", ""},    // nothing left after the last delimiter
      {"&uf('11L;?@a;;b')", ";b"},    // a delimiter right after another belongs to the fragment
      {"&uf('11D()?@x(y)z')", "y"},
      {"&uf('12D()?@x(y)z(w)')", "w"},
      {"&uf('11D()?@xyz')", ""},
      {"&uf('11D<>?@<<a>>')", "<a"},
      {"&uf('11L, ?@a, b, c')", "b"},
      {"&uf('11L;?@')", ""},
      {"&uf('10L;?@a;b')", ""},       // n below 1
      {"&uf('1xL;?@a;b')", ""},       // n that is no number counts as 0
      {"&uf('1*L;?@a;b')", "b"},      // "*" outside a group is the first
      {"(if p(v701) then &uf('1*L;?@a;b;c;d'),'|' fi)", "b|c|d|"},  // the pass in a group
      {"&uf('11L?@a;b')", ""},        // no delimiter: the literal gives nothing
      {"&uf('11D(?@a(b')", ""},       // a D delimiter of odd length
      {"&uf('11X;?@a;b')", ""},       // no L, R or D
      {"&uf('11L;@a;b')", ""},        // no "?"
      {"&uf('11Lж?@aжbжc')", "b"},   // a delimiter of two bytes
  });
}

TEST_F(FragmentTest, FragmentsOfSelectedValues) {
  Check({
      {"&uf('11L;?V330#1')", "b"},
      {"&uf('11L;?V330')", ""},                // no "#" outside a group: occurrence 0
      {"&uf('11L;?V330*2#1')", "c"},           // the offset applies before the fragment
      {"&uf('12L;?V330*2#1')", ""},
      {"&uf('11R;?V330*2#1')", "b"},
      {"&uf('11L.?V701^b#2')", "S"},
      {"&uf('1?V701^a#3')", "Petrov"},         // without a letter: the value itself
      {"&uf('1?V701^a.3#3')", "Pet"},
      {"&uf('1?V701^a#9')", ""},
      {"&uf('1?X701')", ""},                   // not a selector
      {"&uf('1?V')", ""},
  });
}

TEST_F(FragmentTest, KeyA) {
  engine.global_variables() = {"", "one\r\ntwo\r\nthree"};
  Check({
      {"&uf('AV701^a#2')", "sidorov"},
      {"&uf('av701^A#2')", "sidorov"},         // the whole argument is upper-cased
      {"&uf('AV701^a#*')", "Petrov"},          // the last occurrence
      {"&uf('AV701^a*2.3#1')", "tro"},
      {"&uf('AV700^a*1.2#1')", "ва"},         // offsets and lengths count characters
      {"&uf('AV701^a')", ""},                  // occurrence 0 outside groups
      {"&uf('AV701^a#4')", ""},
      {"(if p(v701) then &uf('AV701^a'),' ' fi)", "Petrov sidorov Petrov "},
      {"&uf('AG1#2')", "two"},
      {"&uf('AG1#*')", "three"},
      {"&uf('AG1.2#3')", "th"},
      {"&uf('AG7#1')", ""},
      {"&uf('AI701^b#1')", "A.A."},            // the values sorted
      {"&uf('AD701^b#1')", "S.S."},
      {"&uf('AI701^b*3#1')", "A."},            // here the offset is the byte the text starts at
      {"&uf('AD701^a#*')", "Petrov"},
      {"&uf('AV701^a#x')", ""},
      {"&uf('AQ701')", ""},
  });
}

TEST_F(FragmentTest, KeyP) {
  Check({
      {"&uf('PV701^a#0')", "Petrov, sidorov"},  // letter case aside, each value once
      {"&uf('PV701^a')", "Petrov, sidorov"},    // n 0 outside groups: all of them
      {"&uf('PV701^a#2')", "sidorov"},
      {"&uf('PV701^a#*')", "sidorov"},
      {"&uf('PV701^a#3')", ""},
      {"&uf('PV701^b.1')", "P, S, A"},
      {"&uf('PV702^a')", ""},
      {"(if p(v701) then &uf('PV701^a'),'/' fi)", "Petrov/sidorov//"},
      {"&uf('PG1')", ""},                       // fields only
  });
}

}  // namespace
}  // namespace talum
