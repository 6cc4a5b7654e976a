// Writes the small layered files the engine's tests read (tests/engine/psd/*.psd), one per family
// of features, with ag-psd as a writer independent of our reader. Run with `node gerar_psd.js`
// after `npm install` here; then `python3 esperadas.py` for the expected images.
'use strict';
const fs = require('fs');
const path = require('path');
const { writePsdUint8Array } = require('ag-psd');

const SAIDA = path.join(__dirname, '..', '..', 'tests', 'engine', 'psd');
const L = 32, A = 24;

// Pixels from a function of (x, y) giving [r, g, b, a] in 0..255.
function pixels(largura, altura, f) {
  const data = new Uint8ClampedArray(largura * altura * 4);
  for (let y = 0; y < altura; y++)
    for (let x = 0; x < largura; x++) data.set(f(x, y).map(Math.round), (y * largura + x) * 4);
  return { width: largura, height: altura, data };
}

// An opaque backdrop with every channel changing across it, so each mode meets dark, mid and light.
const fundo = () => ({
  name: 'Fundo', left: 0, top: 0,
  imageData: pixels(L, A, (x, y) => [x * 8, y * 10, 255 - x * 4 - y * 3, 255]),
});

// A layer a little inside the canvas, its alpha falling off to the right.
const frente = (extra) => Object.assign({
  name: 'Frente', left: 4, top: 3,
  imageData: pixels(24, 18, (x, y) => [255 - y * 12, x * 10, (x * y * 3) % 256, 255 - x * 6]),
}, extra);

function gravar(nome, psd, opcoes) {
  const bytes = writePsdUint8Array(psd, Object.assign({ noBackground: true }, opcoes || {}));
  fs.writeFileSync(path.join(SAIDA, nome), bytes);
}

const MODOS = ['normal', 'multiply', 'screen', 'overlay', 'soft light', 'hard light', 'darken',
  'lighten', 'color dodge', 'color burn', 'linear dodge', 'linear burn', 'difference', 'exclusion',
  'hue', 'saturation', 'color', 'luminosity'];
for (const modo of MODOS) {
  gravar(`mistura-${modo.replace(' ', '-')}.psd`, {
    width: L, height: A,
    children: [fundo(), frente({ blendMode: modo, opacity: 0.8, fillOpacity: 0.9 })],
  });
}

// A mask smaller than the layer, white outside it, and a hidden layer that must not show.
gravar('mascara.psd', {
  width: L, height: A,
  children: [fundo(), frente({
    mask: { left: 8, top: 6, right: 24, bottom: 18, defaultColor: 255,
      imageData: pixels(16, 12, (x, y) => { const v = x * 16; return [v, v, v, 255]; }) },
  }), { name: 'Escondida', left: 0, top: 0, hidden: true,
    imageData: pixels(L, A, () => [255, 0, 0, 255]) }],
});

// A round shape with a shading layer in multiply and a highlight in screen clipped to it.
const disco = (x, y) => Math.hypot(x - 16, y - 12) < 9 ? 255 : 0;
gravar('recorte.psd', {
  width: L, height: A,
  children: [fundo(),
    { name: 'Camiseta', left: 0, top: 0, opacity: 0.9,
      imageData: pixels(L, A, (x, y) => [200, 60, 40, disco(x, y)]) },
    { name: 'Sombra', left: 0, top: 0, clipping: true, blendMode: 'multiply',
      imageData: pixels(L, A, (x, y) => [x * 8, x * 8, x * 8, 255]) },
    { name: 'Brilho', left: 10, top: 4, clipping: true, blendMode: 'screen', opacity: 0.6,
      imageData: pixels(12, 10, (x, y) => [255, 255, 200, 20 * x]) }],
});

// An isolated group in multiply and a group passing through, one inside the other.
gravar('grupo.psd', {
  width: L, height: A,
  children: [fundo(),
    { name: 'Grupo', blendMode: 'multiply', opacity: 0.7, opened: true, children: [
      frente({ name: 'A' }),
      { name: 'Passagem', blendMode: 'pass through', opacity: 0.8, opened: true, children: [
        { name: 'B', left: 0, top: 10, blendMode: 'screen',
          imageData: pixels(20, 14, (x, y) => [40, 200, x * 12, 255]) }] }] }],
});

// A colour fill in multiply, shown through a mask: the garment's colour.
gravar('cor.psd', {
  width: L, height: A,
  children: [fundo(), { name: 'Cor da peca', blendMode: 'multiply', opacity: 0.85,
    vectorFill: { type: 'color', color: { r: 30, g: 90, b: 200 } },
    mask: { left: 0, top: 0, right: L, bottom: A, defaultColor: 0,
      imageData: pixels(L, A, (x) => { const v = x < 16 ? 255 : 0; return [v, v, v, 255]; }) } }],
});

// Smart objects: the content's box placed in perspective, and one warped by a mesh. The layer's
// pixels are what the writer stored for it: a quad filled by hand, enough for the compositing.
const conteudo = writePsdUint8Array({ width: 8, height: 6,
  children: [{ name: 'Arte', left: 0, top: 0, imageData: pixels(8, 6, () => [0, 128, 255, 255]) }] });
const malha = [];
for (let j = 0; j < 4; j++)
  for (let i = 0; i < 4; i++) malha.push({ x: i * 8 / 3, y: j * 6 / 3 + (i === 1 || i === 2 ? 1 : 0) });
gravar('objeto.psd', {
  width: L, height: A,
  linkedFiles: [{ id: 'a1b2c3d4-0000-4000-8000-000000000001', name: 'arte.psd', data: conteudo }],
  children: [fundo(),
    { name: 'Sua arte aqui', left: 6, top: 4,
      imageData: pixels(20, 16, (x, y) => [0, 128, 255, x > y / 4 && x < 19 - y / 4 ? 255 : 0]),
      placedLayer: { id: 'a1b2c3d4-0000-4000-8000-000000000001', type: 'raster', width: 8,
        height: 6, transform: [6, 4, 26, 5, 25.5, 19, 6.5, 20] } },
    { name: 'Dobrada', left: 0, top: 0, opacity: 0.5,
      imageData: pixels(8, 6, () => [255, 255, 0, 255]),
      placedLayer: { id: 'a1b2c3d4-0000-4000-8000-000000000001', type: 'raster', width: 8,
        height: 6, transform: [0, 0, 8, 0, 8, 6, 0, 6],
        warp: { style: 'custom', value: 0, perspective: 0, perspectiveOther: 0,
          rotate: 'horizontal', uOrder: 4, vOrder: 4,
          bounds: { top: { value: 0, units: 'Pixels' }, left: { value: 0, units: 'Pixels' },
            bottom: { value: 6, units: 'Pixels' }, right: { value: 8, units: 'Pixels' } },
          customEnvelopeWarp: { meshPoints: malha } } } }],
});

// A smart object as a mockup holds it: placed in perspective, half hidden by its own mask, a
// texture clipped to it and a shading layer in multiply over the whole garment. The batch draws
// a design in its place; the stored pixels are the placeholder it replaces.
const quadro = [7, 5, 25, 6, 24, 19, 8, 18];
const dentro = (x, y) => {
  let sinal = 0;
  for (let k = 0; k < 4; k++) {
    const [ax, ay] = [quadro[2 * k], quadro[2 * k + 1]];
    const [bx, by] = [quadro[(2 * k + 2) % 8], quadro[(2 * k + 3) % 8]];
    const lado = Math.sign((bx - ax) * (y + 0.5 - ay) - (by - ay) * (x + 0.5 - ax));
    if (lado !== 0 && sinal !== 0 && lado !== sinal) return false;
    if (lado !== 0) sinal = lado;
  }
  return true;
};
gravar('objeto-sombra.psd', {
  width: L, height: A,
  linkedFiles: [{ id: 'a1b2c3d4-0000-4000-8000-000000000002', name: 'estampa.psd', data: conteudo }],
  children: [fundo(),
    { name: 'Estampa', left: 7, top: 5, opacity: 0.9,
      imageData: pixels(19, 15, (x, y) => [255, 0, 255, dentro(x + 7, y + 5) ? 255 : 0]),
      mask: { left: 0, top: 15, right: L, bottom: A, defaultColor: 255,
        imageData: pixels(L, 9, () => [0, 0, 0, 255]) },
      placedLayer: { id: 'a1b2c3d4-0000-4000-8000-000000000002', type: 'raster', width: 8,
        height: 6, transform: quadro } },
    { name: 'Textura', left: 0, top: 0, clipping: true, blendMode: 'screen', opacity: 0.5,
      imageData: pixels(L, A, (x, y) => y % 4 < 2 ? [90, 90, 90, 255] : [0, 0, 0, 0]) },
    { name: 'Sombra', left: 0, top: 0, blendMode: 'multiply',
      imageData: pixels(L, A, (x, y) => [255 - x * 4, 255 - x * 4, 255 - y * 3, 255]) }],
});

// The same stack deflated, and in the large-document variant; a name outside Latin-1.
const pilha = () => [fundo(), frente({ name: 'Sombra \u00e7\u00e3o \u2605', blendMode: 'multiply' })];
gravar('zip.psd', { width: L, height: A, children: pilha() }, { compress: true });
gravar('grande.psb', { width: L, height: A, children: pilha() }, { psb: true });
