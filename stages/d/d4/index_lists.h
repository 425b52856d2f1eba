// The linked lists of the index base: fixed-length records of a direct-access
// file, each holding a value and the number of the record of the next
// element; records 1 to H are the heads of H lists and a record whose two
// numbers are 0 (or whose next number is 0) ends a list.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ind {

// One record: the element's value and the record of the next element.
struct ListRecord {
    int value = 0;
    int next = 0;
};

// The records of an index file in memory, numbered from 1 (entry 0 unused).
using ListRecords = std::vector<ListRecord>;

// Lists of elements by list number 1..H, in order of arrival: a list's first
// element goes to its head record, every later one to the record the
// previous element named, and every element names a new record taken from
// H + 1 upward. A list that gets no element keeps an empty head (0, 0).
class ListBuilder {
public:
    explicit ListBuilder(int heads);
    void add(int list, int element);
    // Room for this many more elements.
    void reserve(std::size_t elements);
    // Ends every list with the end record and returns the records.
    ListRecords finish();
    int heads() const { return heads_; }

private:
    int heads_;
    ListRecords records_;
    std::vector<int> last_;  // record that takes a list's next element; 0 while the list is empty
};

// Lists of one head per unit 1..N: the head holds the unit's own value (its
// u.c.i. number) and the record of its first element; the elements follow in
// consecutive records from N + 1 upward, the last one followed by an end
// record.
class UnitListBuilder {
public:
    explicit UnitListBuilder(int units);
    // The list of unit u (units in increasing order, each once).
    void add(int unit, int head_value, const std::vector<int>& elements);
    // A unit with no list: its head holds head_value and ends at once.
    void add_empty(int unit, int head_value);
    // Room for this many more elements and end records.
    void reserve(std::size_t elements);
    ListRecords finish();

private:
    int units_;
    ListRecords records_;
};

// The values of the list that starts at head record `head`; a head beyond the
// records, or a chain that runs out of the records or loops, ends the walk.
std::vector<int> walk(const ListRecords& records, int head);

// Writes the records as a direct-access file of record length width_value +
// width_next ("(i4,i8)" gives 4 and 8), under path.
void write_list_file(const std::string& path, const ListRecords& records, int width_value, int width_next);

// Reads a whole direct-access list file written as above into memory; records
// that are blank or unreadable read as (0, 0). False when the file cannot be
// opened.
bool read_list_file(const std::string& path, int width_value, int width_next, ListRecords& records);

}  // namespace ind
