"""Prints what openpyxl finds in a workbook, as JSON."""

import json
import sys

import openpyxl


def value(cell):
    if cell.data_type == "d":
        return cell.value.date().isoformat()
    return "" if cell.value is None else str(cell.value)


def look(cell):
    traits = [
        {"s": "text", "n": "number", "d": "date", "f": "formula"}[cell.data_type] if cell.value is not None else "",
        f"{cell.font.size:g}pt",
        "bold" if cell.font.bold else "",
        cell.alignment.horizontal,
        "wrapped" if cell.alignment.wrap_text else "",
        "shrunk" if cell.alignment.shrink_to_fit else "",
        "border" if cell.border.top and cell.border.top.style == "thin" else "",
        cell.fill.fgColor.rgb[2:] if cell.fill.fill_type == "solid" else "",
        cell.number_format if cell.number_format != "General" else "",
    ]
    return " ".join(filter(None, traits))


sheet = openpyxl.load_workbook(sys.argv[1]).active
cells = [cell for row in sheet.iter_rows() for cell in row]
sizes = {name: int(column.width) for name, column in sheet.column_dimensions.items()}
sizes |= {str(number): row.height for number, row in sheet.row_dimensions.items()}
json.dump(
    {
        "values": {cell.coordinate: value(cell) for cell in cells},
        "looks": {cell.coordinate: look(cell) for cell in cells},
        "merged": [str(cells) for cells in sheet.merged_cells.ranges],
        "sizes": sizes,
    },
    sys.stdout,
)
