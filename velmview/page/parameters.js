// Parameters: the form of all parameters of GET /api/parameters, one group
// per layer, each field showing the language's default. A value that differs
// from the default is marked; a value -P would refuse shows -P's message
// (the server checks every value again and its message is the one that
// counts). One call resets them all.

// Whether a text is a real number as velm reads one: sign, digits,
// fraction, exponent.
function isReal(text) {
  return /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(text);
}

// The message -P gives for this value, or null when -P accepts it. Values
// are checked as the 32-bit floats velm stores.
export function parameterProblem(parameter, text) {
  const name = parameter.name;
  if (!isReal(text)) return `the value for ${name} must be a real number`;
  const value = Math.fround(Number(text));
  if (parameter.integer && value !== Math.trunc(value)) {
    return `the value for ${name} must be an integer`;
  }
  if (parameter.check !== 'any' && value < 0) return `the value for ${name} cannot be less than zero`;
  if (parameter.check === 'unit' && value > 1) return `the value for ${name} cannot exceed 1.0`;
  return null;
}

export class ParameterForm {
  // `root` receives the groups; `onChange` is called after every edit.
  constructor(root, onChange) {
    this.root = root;
    this.onChange = onChange;
    this.fields = new Map();  // name -> {parameter, input, message, row}
  }

  load(groups) {
    this.root.replaceChildren();
    this.fields.clear();
    for (const group of groups) this.root.append(this.groupElement(group));
    this.refresh();
  }

  groupElement(group) {
    const fieldset = document.createElement('fieldset');
    fieldset.className = 'parameter-group';
    fieldset.dataset.group = group.layer;
    const legend = document.createElement('legend');
    legend.textContent = group.layer;
    fieldset.append(legend);
    for (const parameter of group.parameters) fieldset.append(this.row(parameter));
    return fieldset;
  }

  row(parameter) {
    const row = document.createElement('div');
    row.className = 'parameter';
    row.dataset.parameterRow = parameter.name;
    const label = document.createElement('label');
    label.textContent = parameter.name;
    label.title = parameter.name;
    label.htmlFor = `parameter-${parameter.name}`;
    const input = document.createElement('input');
    input.id = `parameter-${parameter.name}`;
    input.dataset.parameter = parameter.name;
    input.value = parameter.text;
    input.spellcheck = false;
    input.autocomplete = 'off';
    input.addEventListener('input', () => { this.refreshField(parameter.name); this.onChange(); });
    const defaultText = document.createElement('span');
    defaultText.className = 'default';
    defaultText.textContent = `default ${parameter.text}`;
    const message = document.createElement('div');
    message.className = 'parameter-problem';
    row.append(label, input, defaultText, message);
    this.fields.set(parameter.name, { parameter, input, message, row });
    return row;
  }

  // Whether a field's text means another value than the default.
  static isChanged({ parameter, input }) {
    const text = input.value.trim();
    if (text === parameter.text) return false;
    if (!isReal(text)) return true;
    return Math.fround(Number(text)) !== Math.fround(parameter.default);
  }

  refreshField(name) {
    const field = this.fields.get(name);
    const problem = parameterProblem(field.parameter, field.input.value.trim());
    const changed = ParameterForm.isChanged(field);
    field.row.classList.toggle('changed', changed);
    field.row.classList.toggle('invalid', problem !== null);
    field.input.setAttribute('aria-invalid', problem !== null);
    field.message.textContent = problem ?? '';
    const group = field.row.closest('fieldset');
    const count = group.querySelectorAll('.parameter.changed').length;
    group.querySelector('legend').dataset.changed = count ? `${count} changed` : '';
  }

  refresh() {
    for (const name of this.fields.keys()) this.refreshField(name);
  }

  reset() {
    for (const { parameter, input } of this.fields.values()) input.value = parameter.text;
    this.refresh();
    this.onChange();
  }

  // The changed parameters as the run sends them: name -> text as typed.
  changes() {
    const changes = {};
    for (const [name, field] of this.fields) {
      if (ParameterForm.isChanged(field)) changes[name] = field.input.value.trim();
    }
    return changes;
  }

  // The language's default of a parameter, or null for an unknown name.
  defaultValue(name) {
    const field = this.fields.get(name);
    return field ? field.parameter.default : null;
  }
}
